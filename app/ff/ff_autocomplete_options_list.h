#pragma once
// Suggestions under a text field: which of them match the typed text, which
// parts of each to highlight, and the keyboard's highlighted suggestion.

#include "ff/ff_theme.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

struct HighlightRange {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const HighlightRange &) const = default;
};

class FFAutocompleteHighlighter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // One instance for every engine of the process.
    static FFAutocompleteHighlighter &instance();
    static FFAutocompleteHighlighter *create(QQmlEngine *, QJSEngine *);

    // Every occurrence of `term` in `text`, without regard to case, left to
    // right and not overlapping; none for an empty term.
    static QList<HighlightRange> ranges(const QString &text, const QString &term);
    // `text` as rich text: the occurrences in `highlight`, the rest in `normal`.
    // The text itself is escaped, so markup in a suggestion shows as typed.
    static QString richText(const QString &text, const QString &term, const TextStyle &normal,
                            const TextStyle &highlight);
    static QString css(const TextStyle &style);

    Q_INVOKABLE QString highlightedText(const QString &text, const QString &term, const TextStyle &normal,
                                        const TextStyle &highlight) const
    {
        return richText(text, term, normal, highlight);
    }

private:
    FFAutocompleteHighlighter() = default;
};

// The state of one autocomplete field: the suggestions that match its text,
// the highlighted one (arrow keys move it, wrapping around; Enter selects it),
// and whether the list shows.
class FFAutocompleteController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList allOptions READ allOptions WRITE setAllOptions NOTIFY allOptionsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    // Off: every option is offered while something is typed (a list the
    // caller already found for the text, such as a search's reply).
    Q_PROPERTY(bool filtering READ filtering WRITE setFiltering NOTIFY filteringChanged)
    Q_PROPERTY(QStringList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(int highlightedIndex READ highlightedIndex NOTIFY highlightedIndexChanged)
    Q_PROPERTY(bool optionsVisible READ optionsVisible NOTIFY optionsVisibleChanged)

public:
    explicit FFAutocompleteController(QObject *parent = nullptr) : QObject(parent) {}

    // Suggestions whose text, lower-cased, contains the lower-cased typed
    // text, in their order; none while nothing is typed.
    static QStringList matching(const QStringList &all, const QString &text);

    QStringList allOptions() const { return m_all; }
    void setAllOptions(const QStringList &all);
    QString text() const { return m_text; }
    // A typed change: the list shows again.
    void setText(const QString &text);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool filtering() const { return m_filtering; }
    void setFiltering(bool filtering);
    QStringList options() const { return m_options; }
    int highlightedIndex() const { return m_highlighted; }
    bool optionsVisible() const;

    Q_INVOKABLE void highlightNext();
    Q_INVOKABLE void highlightPrevious();
    // Selects the suggestion at `index` of `options`: the field takes its text
    // and the list hides until the next edit.
    Q_INVOKABLE void select(int index);
    Q_INVOKABLE bool selectHighlighted();
    Q_INVOKABLE void dismiss();
    // Arrow keys, Enter and Escape of `field` drive the list while it shows.
    Q_INVOKABLE void attachField(QQuickItem *field);

Q_SIGNALS:
    void allOptionsChanged();
    void textChanged();
    void focusedChanged();
    void filteringChanged();
    void optionsChanged();
    void highlightedIndexChanged();
    void optionsVisibleChanged();
    void selected(const QString &option);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refilter();
    void setHighlighted(int index);
    void setDismissed(bool dismissed);

    QStringList m_all;
    QString m_text;
    QStringList m_options;
    int m_highlighted = -1;
    bool m_focused = false;
    bool m_filtering = true;
    bool m_dismissed = false;
    QPointer<QQuickItem> m_field;
};
