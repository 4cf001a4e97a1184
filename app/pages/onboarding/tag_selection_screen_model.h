#pragma once
// The genre and instrument screens: names the platform suggests, picked
// through a search field and shown as removable chips.

#include "ff/text_editing_controller.h"
#include "pages/onboarding/registration_step_model.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

class TagSelectionScreenModel : public RegistrationStepModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(QStringList selectedNames READ selectedNames NOTIFY selectedNamesChanged)
    Q_PROPERTY(TextEditingController *searchTextController READ searchTextController CONSTANT)

public:
    explicit TagSelectionScreenModel(QObject *parent = nullptr);

    QStringList suggestions() const { return m_suggestions; }
    QStringList selectedNames() const { return m_selected; }
    TextEditingController *searchTextController() const { return m_search; }

    // The suggestions containing `text` in any case, in their order; none for an empty text.
    Q_INVOKABLE QStringList matchingSuggestions(const QString &text) const;
    // A suggestion was picked: it is added unless already there, and the search clears.
    Q_INVOKABLE void pickSuggestion(const QString &name);
    void addSelection(const QString &name);
    Q_INVOKABLE void removeSelection(const QString &name);

    QCoro::Task<void> getAutoCompleteSuggestions();

Q_SIGNALS:
    void suggestionsChanged();
    void selectedNamesChanged();

protected:
    // "genres" or "instruments": the query value and the reply key.
    virtual QString infoKey() const = 0;
    virtual QString loadErrorMessage() const = 0;
    void initState(QObject *context) override;

    QStringList m_selected;

private:
    QStringList m_suggestions;
    TextEditingController *m_search;
};

class GenreSelectionScreenModel : public TagSelectionScreenModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit GenreSelectionScreenModel(QObject *parent = nullptr) : TagSelectionScreenModel(parent) {}

protected:
    QString infoKey() const override { return QStringLiteral("genres"); }
    QString loadErrorMessage() const override { return QStringLiteral("Error fetching genres list"); }
    QCoro::Task<void> submitStep(ApiMap answers) override;
};

class InstrumentSelectionScreenModel : public TagSelectionScreenModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit InstrumentSelectionScreenModel(QObject *parent = nullptr) : TagSelectionScreenModel(parent) {}

protected:
    QString infoKey() const override { return QStringLiteral("instruments"); }
    QString loadErrorMessage() const override { return QStringLiteral("Error fetching instruments list"); }
    QCoro::Task<void> submitStep(ApiMap answers) override;
};
