#pragma once
// Reports a song to the platform for one of four reasons, with details that
// are optional except for "Other". After a report the sheet closes itself
// with the result "refresh"; a failure keeps the reason and the text.

#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"
#include "ff/form_field_controller.h"
#include "ff/text_editing_controller.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ReportSongDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The song's listing.
    Q_PROPERTY(QVariant song READ songValue WRITE setSong NOTIFY songChanged)
    Q_PROPERTY(QString title READ title NOTIFY songChanged)
    Q_PROPERTY(QStringList reasonLabels READ reasonLabels CONSTANT)
    Q_PROPERTY(FormFieldController *reasonController READ reasonController CONSTANT)
    Q_PROPERTY(TextEditingController *detailsController READ detailsController CONSTANT)
    // The key of the chosen reason; "" while none is chosen.
    Q_PROPERTY(QString selectedReasonKey READ selectedReasonKey NOTIFY reasonChanged)

public:
    explicit ReportSongDropupModel(QObject *parent = nullptr);

    struct Reason {
        QString key;   // sent as report_type
        QString label; // shown
        bool detailsRequired = false;
    };
    static const QList<Reason> &reasons();

    // The name its view is registered under (MediaActionViews::install).
    static QString view();
    static DropupWidget widget(const QJsonObject &songListing);
    static QString refreshResult() { return QStringLiteral("refresh"); }

    QVariant songValue() const { return m_song.toVariantMap(); }
    void setSong(const QVariant &song);
    QString title() const;
    QStringList reasonLabels() const;
    FormFieldController *reasonController() const { return m_reason; }
    TextEditingController *detailsController() const { return m_details; }
    QString selectedReasonKey() const { return m_selected ? m_selected->key : QString(); }

    // The drop-down reported a label.
    Q_INVOKABLE void chooseReason(const QString &label);
    // The button: checks, sends, closes after a report. True when it was sent and taken.
    QCoro::Task<bool> reportSong();
    Q_INVOKABLE QCoro::QmlTask reportSongTask();

Q_SIGNALS:
    void songChanged();
    void reasonChanged();

protected:
    void initState(QObject *) override {}

private:
    QJsonObject m_song;
    FormFieldController *m_reason;
    TextEditingController *m_details;
    std::optional<Reason> m_selected;
};
