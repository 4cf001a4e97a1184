#pragma once
// The create-page form: the page's name, account type and location, and the
// sections the chosen account type asks for (specializations, genres,
// instruments, four texts). One request creates the page; the form then
// closes with "refreshPages" so the dashboard reads its lists again.

#include "common/models/artist_page_values.h"
#include "components/shared/pickers/picker_models.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class CreatePageScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The route of the page that shows it.
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY changed)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY changed)
    Q_PROPERTY(QString biography MEMBER m_biography NOTIFY changed)
    Q_PROPERTY(QString goals MEMBER m_goals NOTIFY changed)
    Q_PROPERTY(QString experience MEMBER m_experience NOTIFY changed)
    Q_PROPERTY(QString influences MEMBER m_influences NOTIFY changed)
    Q_PROPERTY(QStringList accountTypeTitles READ accountTypeTitles NOTIFY changed)
    Q_PROPERTY(QString accountTypeTitle READ accountTypeTitle NOTIFY changed)
    Q_PROPERTY(QStringList locationSuggestions READ locationSuggestions NOTIFY changed)
    // The sections the chosen type shows: "specializations", "genres", "instruments", "bio", "goals", "experience", "influences".
    Q_PROPERTY(QStringList sections READ sections NOTIFY changed)
    // The chosen type, whose flags say which sections show; none chosen shows none.
    Q_PROPERTY(AccountType shown READ shown NOTIFY changed)
    Q_PROPERTY(QString specializationsText READ specializationsText NOTIFY changed)
    Q_PROPERTY(QString genresText READ genresText NOTIFY changed)
    Q_PROPERTY(QString instrumentsText READ instrumentsText NOTIFY changed)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY changed)

public:
    static QString routeName();
    explicit CreatePageScreenModel(QObject *parent = nullptr);

    QString location() const { return m_location; }
    void setLocation(const QString &text);
    QStringList accountTypeTitles() const;
    QString accountTypeTitle() const { return m_type ? m_type->title : QString(); }
    QStringList locationSuggestions() const { return m_suggestions; }
    QStringList sections() const;
    AccountType shown() const { return m_type.value_or(AccountType()); }
    QString specializationsText() const { return m_specializations->titles().join(QStringLiteral(", ")); }
    QString genresText() const { return m_genres->names().join(QStringLiteral(", ")); }
    QString instrumentsText() const { return m_instruments->names().join(QStringLiteral(", ")); }
    // The form's own selections, which the pickers edit in place.
    PickedNames *genres() const { return m_genres; }
    PickedNames *instruments() const { return m_instruments; }
    PickedSpecializations *specializations() const { return m_specializations; }
    bool isSubmitting() const { return m_submitting; }
    NewPageForm form() const;

    Q_INVOKABLE void chooseAccountType(const QString &title);
    Q_INVOKABLE void chooseLocation(const QString &text);
    // Escape on the open suggestions: they go, the typed text stays.
    Q_INVOKABLE void dismissLocationSuggestions();
    // Opens a picker: "specializations", "genres" or "instruments".
    Q_INVOKABLE QCoro::QmlTask openPicker(const QString &which);
    Q_INVOKABLE QCoro::QmlTask submit();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;

private:
    QCoro::Task<void> loadTypes();
    QCoro::Task<void> suggest(QString text);
    QCoro::Task<void> submitTask();
    QCoro::Task<void> pickerTask(QString which);

    QString m_name, m_location, m_biography, m_goals, m_experience, m_influences;
    QList<AccountType> m_types;
    std::optional<AccountType> m_type;
    QStringList m_suggestions;
    PickedSpecializations *m_specializations;
    PickedNames *m_genres;
    PickedNames *m_instruments;
    bool m_submitting = false;
    quint64 m_suggestGeneration = 0;
};
