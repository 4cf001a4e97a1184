#pragma once
// What the media sheets share: reading the listing maps they are given,
// the toasts of their rows, opening routes and sheets over them.

#include "common/models/json_fields.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/sheet_presenter.h"
#include "ff/nav/nav_request.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPair>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <optional>

namespace MediaSheet {

// A QML or C++ value as JSON: maps, lists and scalars keep their kind, a
// view's object arrives as a map.
QJsonValue toJson(const QVariant &value);
QJsonObject toObject(const QVariant &value);

// The listing's "entity" map (empty when there is none).
QJsonObject entityOf(const QJsonObject &listing);
// `key` holds exactly true.
bool isTrue(const QJsonObject &map, const QString &key);
// A text value, "" for anything else.
QString text(const QJsonObject &map, const QString &key);
// The media address of a path from a listing, made absolute on the
// platform origin; "" for an address of another scheme than http(s).
QString webMediaAddress(const QString &path);
// An id as a path segment and as the platform compares it: the common reader.
using JsonFields::idText;
// Two ids name the same item (42, 42.0 and "42" do).
bool sameId(const QJsonValue &a, const QJsonValue &b);

// The window height, for the sheet fractions.
double windowHeight();

// The toasts of SnackBarHelper under the names the song and wallet sheets
// still call them by.
inline void infoToast(const QString &title, const QVariant &message, int durationMs = 3000)
{
    SnackBarHelper::showInfo(title, message, durationMs);
}
inline void successToast(const QVariant &message, int durationMs = 3000)
{
    SnackBarHelper::showSuccess(message, durationMs);
}
inline void errorToast(const QVariant &message, int durationMs = 5000) { SnackBarHelper::showError(message, durationMs); }

// The analytics event of a like of an entity of `entityType`.
void logLikeAction(const QString &entityType);

// The share sheet of an entity at 0.6 of the window height.
QCoro::Task<void> showShareSheet(QObject *context, QString entityType, QString name, QString link,
                                 bool manipulateMobileBottomPlayerDisplay);

} // namespace MediaSheet
