#include "core/launch/LaunchMessages.h"

#include "core/text/Text.h"

namespace tarnlink {

std::u16string LaunchErrorMessage(std::int32_t code) {
    switch (code) {
        case 0: return u"Zuwenig Speicher, ausführbare Datei war zerstört, Relokationswerte waren ungültig";
        case 2: return u"Datei wurde nicht gefunden.";
        case 3: return u"Verzeichnis wurde nicht gefunden.";
        case 5:
            return u"Fehler beim gemeinsamen Zugriff auf eine Datei im Netz oder Fehler beim Zugriff auf eine "
                   u"gesperrte Datei im Netz.";
        case 6: return u"Bibliothek forderte separate Datensegmente für jede Task an.";
        case 8: return u"Zuwenig Speicher, um die Anwendung zu starten.";
        case 10: return u"Falsche Windows-Version.";
        case 11: return u"Ungültige ausführbare Datei. Entweder keine Windows-Anwendung oder Fehler in der EXE-Datei.";
        case 12: return u"Anwendung für ein anderes Betriebssystem.";
        case 13: return u"Anwendung für MS-DOS 4.0.";
        case 14: return u"Typ der ausführbaren Datei unbekannt.";
        case 15: return u"Versuch, eine Real-Mode-Anwendung (für eine frühere Windows-Version) zu laden.";
        case 16:
            return u"Versuch, eine zweite Instanz einer ausführbaren Datei mit mehreren Datensegmenten die nicht als "
                   u"nur lesbar gekennzeichnet waren, zu laden.";
        // These two carry a bare carriage return between their sentences.
        case 19:
            return u"Versuch, eine komprimierte ausführbare Datei zu laden.\r"
                   u"Die Datei muss dekomprimiert werden, bevor sie geladen werden kann.";
        case 20:
            return u"Ungültige dynamische Linkbibliothek (DLL).\r"
                   u"Eine der DLLs, die benötigt wurde, um die Anwendung auszuführen, war beschädigt.";
        default: return u"Ein Unbekannter Fehler ist aufgetreten. (" + ToDecimal(code) + u")";
    }
}

}  // namespace tarnlink
