#pragma once
// The drop details sheet: name, description, thumbnail, privacy with an
// optional password, start and end. It works on its own copy and closes with
// the new details (a DropDetailsRecord) only when they pass the checks; any
// other close returns nothing.

#include "components/profile/upload_dropups/upload_sheet_model.h"
#include "pages/nfts/minting/minting_sheet_values.h"

#include <QDate>
#include <QDateTime>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DropDetailsEditDropupModel : public UploadSheetModel {
    Q_OBJECT
    QML_ELEMENT
    // The draft's details (a DropDetailsRecord); anything else for a new drop.
    Q_PROPERTY(QVariant details READ detailsValue WRITE setDetailsValue NOTIFY detailsChanged)
    Q_PROPERTY(QString initialName READ initialName NOTIFY detailsChanged)
    Q_PROPERTY(QString initialDescription READ initialDescription NOTIFY detailsChanged)
    Q_PROPERTY(QString initialPassword READ initialPassword NOTIFY detailsChanged)
    Q_PROPERTY(bool isPrivate READ isPrivate WRITE setPrivate NOTIFY formChanged)
    Q_PROPERTY(bool passwordVisible READ passwordVisible WRITE setPasswordVisible NOTIFY formChanged)
    Q_PROPERTY(bool hasStart READ hasStart NOTIFY formChanged)
    Q_PROPERTY(bool hasEnd READ hasEnd NOTIFY formChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY formChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY formChanged)
    Q_PROPERTY(QString thumbnailUrl READ thumbnailUrl NOTIFY formChanged)
    Q_PROPERTY(bool uploading READ uploading NOTIFY formChanged)
    // The thumbnail's address for the preview, or the default artwork.
    Q_PROPERTY(QString thumbnailPreview READ thumbnailPreview NOTIFY formChanged)

public:
    static inline const QString kStoredPattern = QStringLiteral("dd-MM-yyyy HH:mm:ss");
    static inline const QString kShownPattern = QStringLiteral("ddd MMM d, yyyy HH:mm");

    explicit DropDetailsEditDropupModel(QObject *parent = nullptr);

    DropDetailsRecord details() const { return m_details; }
    void setDetails(DropDetailsRecord details);
    QVariant detailsValue() const { return QVariant::fromValue(m_details); }
    void setDetailsValue(const QVariant &details) { setDetails(details.value<DropDetailsRecord>()); }
    QString initialName() const { return m_details ? m_details->dropName : QString(); }
    QString initialDescription() const { return m_details ? m_details->dropDescription : QString(); }
    QString initialPassword() const { return m_details ? m_details->dropPrivateAccessPassword.value_or(QString()) : QString(); }
    bool isPrivate() const { return m_private; }
    void setPrivate(bool value);
    bool passwordVisible() const { return m_passwordVisible; }
    void setPasswordVisible(bool value);
    bool hasStart() const { return m_start.isValid(); }
    bool hasEnd() const { return m_end.isValid(); }
    QString startText() const;
    QString endText() const;
    QString thumbnailUrl() const { return m_thumbnailUrl; }
    bool uploading() const { return m_uploading; }
    QString thumbnailPreview() const;

    // The pickers' ranges, at the moment of asking: the start from 1900 to 90
    // days ahead, the end from today to 36,500 days ahead.
    Q_INVOKABLE QDate firstStartDate() const { return QDate(1900, 1, 1); }
    Q_INVOKABLE QDate lastStartDate() const { return QDate::currentDate().addDays(90); }
    Q_INVOKABLE QDate firstEndDate() const { return QDate::currentDate(); }
    Q_INVOKABLE QDate lastEndDate() const { return QDate::currentDate().addDays(36500); }
    // A picked day and time (local, whole minutes); false, and nothing
    // changes, for a day outside the picker's range.
    Q_INVOKABLE bool setStart(int year, int month, int day, int hour, int minute);
    Q_INVOKABLE bool setEnd(int year, int month, int day, int hour, int minute);

    Q_INVOKABLE void selectThumbnail();
    // The checks in order; when they pass, the sheet closes with the details.
    // Returns the new details (a DropDetailsRecord), or nothing when a check failed.
    Q_INVOKABLE QVariant save(QObject *content, const QString &name, const QString &description,
                                 const QString &password);

    // The checks alone: the first message, empty when all pass.
    static QString check(const QString &name, const QString &description, const QDateTime &start,
                         const QDateTime &end);

Q_SIGNALS:
    void detailsChanged();
    void formChanged();

private:
    QCoro::Task<void> selectThumbnailTask();
    static std::optional<QDateTime> picked(int year, int month, int day, int hour, int minute, QDate first, QDate last);

    DropDetailsRecord m_details;
    bool m_private = false;
    bool m_passwordVisible = false;
    QDateTime m_start;
    QDateTime m_end;
    QString m_thumbnailUrl;
    bool m_uploading = false;
};
