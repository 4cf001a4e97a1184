/*
 * Picks the default failure text by asking the app state for the connection on each call, and
 * tests texts for markup with one pattern built on first use and kept.
 */
#include "common/services/api_error_messages.h"

#include "common/notifiers/app_state.h"

#include <QRegularExpression>

namespace Utils {

QString getDefaultDioExceptionErrorMessage()
{
    return AppState::instance().deviceHasInternetConnection()
        ? QStringLiteral("An error occurred, please try again")
        : QStringLiteral("No internet connection");
}

bool isHTML(const QString &text)
{
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    return markup.match(text).hasMatch();
}

} // namespace Utils
