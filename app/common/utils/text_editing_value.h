#pragma once
// What a text field shows: its text, the selection and the composing range
// (offsets in UTF-16 code units; -1 for none).

#include <QString>

#include <algorithm>

struct TextEditingValue {
    QString text;
    int selectionBase = -1;
    int selectionExtent = -1;
    int composingStart = -1;
    int composingEnd = -1;

    int selectionStart() const { return std::min(selectionBase, selectionExtent); }
    int selectionEnd() const { return std::max(selectionBase, selectionExtent); }
    static TextEditingValue collapsed(const QString &text, int caret) { return {text, caret, caret, -1, -1}; }

    bool operator==(const TextEditingValue &other) const = default;
};
