#include "core/launch/LaunchMessages.h"

#include <gtest/gtest.h>


namespace tarnlink {
namespace {

struct MessageCase {
    std::int32_t code;
    const char16_t* text;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << "code " << c.code; }

class LaunchErrorMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(LaunchErrorMessageTest, MapsTheShellResult) {
    EXPECT_EQ(LaunchErrorMessage(GetParam().code), std::u16string(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LaunchErrorMessageTest,
    testing::Values(
        MessageCase{0, u"Zuwenig Speicher, ausführbare Datei war zerstört, Relokationswerte waren ungültig"},
        MessageCase{2, u"Datei wurde nicht gefunden."},
        MessageCase{3, u"Verzeichnis wurde nicht gefunden."},
        MessageCase{5, u"Fehler beim gemeinsamen Zugriff auf eine Datei im Netz oder Fehler beim Zugriff auf eine "
                       u"gesperrte Datei im Netz."},
        MessageCase{6, u"Bibliothek forderte separate Datensegmente für jede Task an."},
        MessageCase{8, u"Zuwenig Speicher, um die Anwendung zu starten."},
        MessageCase{10, u"Falsche Windows-Version."},
        MessageCase{11, u"Ungültige ausführbare Datei. Entweder keine Windows-Anwendung oder Fehler in der EXE-Datei."},
        MessageCase{12, u"Anwendung für ein anderes Betriebssystem."},
        MessageCase{13, u"Anwendung für MS-DOS 4.0."},
        MessageCase{14, u"Typ der ausführbaren Datei unbekannt."},
        MessageCase{15, u"Versuch, eine Real-Mode-Anwendung (für eine frühere Windows-Version) zu laden."},
        MessageCase{16, u"Versuch, eine zweite Instanz einer ausführbaren Datei mit mehreren Datensegmenten die "
                        u"nicht als nur lesbar gekennzeichnet waren, zu laden."},
        MessageCase{19, u"Versuch, eine komprimierte ausführbare Datei zu laden.\u000d"
                        u"Die Datei muss dekomprimiert werden, bevor sie geladen werden kann."},
        MessageCase{20, u"Ungültige dynamische Linkbibliothek (DLL).\u000d"
                        u"Eine der DLLs, die benötigt wurde, um die Anwendung auszuführen, war beschädigt."},
        MessageCase{1, u"Ein Unbekannter Fehler ist aufgetreten. (1)"},
        MessageCase{4, u"Ein Unbekannter Fehler ist aufgetreten. (4)"},
        MessageCase{31, u"Ein Unbekannter Fehler ist aufgetreten. (31)"},
        MessageCase{32, u"Ein Unbekannter Fehler ist aufgetreten. (32)"},
        MessageCase{-1, u"Ein Unbekannter Fehler ist aufgetreten. (-1)"},
        MessageCase{INT32_MIN, u"Ein Unbekannter Fehler ist aufgetreten. (-2147483648)"}));

}  // namespace
}  // namespace tarnlink
