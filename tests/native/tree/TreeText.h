#pragma once
// A compact text form of a tree for tests: "G1[a,b*] G2[] G3[c+]".
// Top-level nodes are separated by blanks (names may hold blanks, top-level
// nodes always carry brackets), children by commas; groups (and any
// node with children) carry brackets. '*' marks a selected node, '+' a checked one.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/entries/TreeHelpers.h"
#include "core/text/Text.h"
#include "core/tree/Tree.h"

namespace tarnlink::testing {

inline void RenderNode(const Tree& tree, const Node& node, std::string& out) {
    out += ToUtf8(node.Data().Name);
    if (node.IsSelected()) out += '*';
    if (node.IsChecked()) out += '+';
    if (tree.Level(node) == 0 || node.ChildCount() > 0) {
        out += '[';
        for (const Node* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child != node.FirstChild()) out += ',';
            RenderNode(tree, *child, out);
        }
        out += ']';
    }
}

inline std::string Render(const Tree& tree) {
    std::string out;
    for (const Node* node = tree.GetFirst(); node != nullptr; node = node->NextSibling()) {
        if (!out.empty()) out += ' ';
        RenderNode(tree, *node, out);
    }
    return out;
}

namespace detail {
inline void ParseList(Tree& tree, Node* parent, std::string_view text, std::size_t& pos, char separator) {
    while (pos < text.size() && text[pos] != ']') {
        std::size_t end = pos;
        while (end < text.size() && std::string_view("[],*+").find(text[end]) == std::string_view::npos) ++end;
        Node* node = AddDataNode(tree, parent, TTreeData{FromUtf8(text.substr(pos, end - pos)), {}, {}, 0, 0});
        pos = end;
        for (; pos < text.size() && (text[pos] == '*' || text[pos] == '+'); ++pos) {
            if (text[pos] == '*') tree.SetSelected(*node, true);
            else node->SetCheckState(TCheckState::csCheckedNormal);
        }
        if (pos < text.size() && text[pos] == '[') {
            ++pos;
            ParseList(tree, node, text, pos, ',');
            if (pos >= text.size() || text[pos] != ']') throw std::invalid_argument("missing ]");
            ++pos;
        }
        if (pos < text.size() && text[pos] == separator) ++pos;
    }
}
}  // namespace detail

// Appends the nodes described by `shape` to the tree, as the commands would.
inline void Build(Tree& tree, std::string_view shape) {
    std::size_t pos = 0;
    detail::ParseList(tree, nullptr, shape, pos, ' ');
    if (pos != shape.size()) throw std::invalid_argument("unexpected ] in shape");
}

// The first node in tree order with this name.
inline Node* Find(const Tree& tree, std::string_view name) {
    for (Node* n = tree.GetFirst(); n != nullptr; n = tree.GetNext(n)) {
        if (ToUtf8(n->Data().Name) == name) return n;
    }
    throw std::invalid_argument("no node named " + std::string(name));
}

}  // namespace tarnlink::testing
