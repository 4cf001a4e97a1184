#pragma once
// One platform reply as a value: what APIService returned, read with the
// platform's rules once, so callers never test "success" or pick "message"
// out of the map themselves.
//
//   const ApiReply reply(co_await APIService::postRequest(url, false, body));
//   if (!reply.success()) {
//       reply.showErrorToast(5000);
//       co_return;
//   }

#include "common/utils/snack_bar_helper.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>
#include <QVariant>

#include <utility>

class ApiReply {
public:
    // No reply at all: the raw value is undefined.
    ApiReply() = default;
    // A reply as APIService returns it: the platform's JSON (map, list, text)
    // or a reply map made by the client.
    explicit ApiReply(QJsonValue raw) : m_raw(std::move(raw)) { read(); }

    // "success" is present and exactly true; a missing, false or non-boolean
    // value is a failure, and so is anything that is not a map.
    bool success() const { return m_success; }
    // The second rule, for the endpoints whose platform replies may leave
    // "success" out when they succeed: a map the platform took, its
    // "success" not false and the map not an error map (see data()). A
    // missing "success" is taken; false, a non-boolean "success", a map the
    // client made from a failure, the default text an empty or markup body
    // becomes, a list and a text are not.
    bool taken() const { return m_raw.isObject() && hasData(); }
    // The platform said no in so many words: a map whose "success" is there
    // and not exactly true (a reply without "success" says nothing).
    bool refused() const
    {
        return m_raw.isObject() && m_raw.toObject().contains(QLatin1String("success")) && !m_success;
    }
    // "isUnknownError" is true: the message is the client's default text
    // (a request that got no usable reply, or an error reply without a message).
    bool isUnknownError() const { return m_unknownError; }
    // "logoutUser" is true; APIService has already started the logout.
    bool logoutUser() const { return m_logoutUser; }
    // "message" as a toast shows it; null when the reply has none (or holds null).
    QVariant message() const { return m_message; }

    // The reply as the endpoint's data: a map, a list or a text. Undefined for
    // an error reply (one that says it failed, one the client made from a
    // failure, or one made only of the error keys, such as the default-text
    // map an empty or markup body becomes) and when there was no reply.
    bool hasData() const { return !m_data.isUndefined(); }
    QJsonValue data() const { return m_data; }

    // Exactly what APIService returned: undefined, null, false, a text, a list
    // or a map stay as they were.
    QJsonValue raw() const { return m_raw; }
    bool isMap() const { return m_raw.isObject(); }
    // The raw map (empty unless the reply is one) and one of its keys.
    QJsonObject map() const { return m_raw.toObject(); }
    QJsonValue value(QLatin1String key) const { return m_raw.toObject().value(key); }
    QJsonValue value(const QString &key) const { return m_raw.toObject().value(key); }

    // The one error toast for a failed reply: kind error, `title`, the reply's
    // message (or `fallbackMessage` when it carries none), for `durationMs`.
    void showErrorToast(int durationMs, const QVariant &fallbackMessage = QVariant(),
                        const QString &title = QStringLiteral("Oops")) const
    {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), title,
                                              m_message.isValid() ? m_message : fallbackMessage, durationMs);
    }

private:
    static bool isTrue(const QJsonObject &map, QLatin1String key) { return map.value(key) == QJsonValue(true); }

    // Nothing but the keys an error reply is made of: what an empty or markup
    // success body becomes (the default message alone) and error bodies without data.
    static bool onlyErrorKeys(const QJsonObject &map)
    {
        if (map.isEmpty())
            return false;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const QString &key = it.key();
            if (key != QLatin1String("success") && key != QLatin1String("message")
                && key != QLatin1String("isUnknownError") && key != QLatin1String("logoutUser"))
                return false;
        }
        return true;
    }

    // A map that says it failed, that the client made from a failure, or that
    // holds nothing but error keys. Readers that look for keys without testing
    // "success" must not take one of these for data.
    static bool isErrorMap(const QJsonObject &map)
    {
        if (map.contains(QLatin1String("isUnknownError")))
            return true;
        if (map.contains(QLatin1String("success")))
            return !isTrue(map, QLatin1String("success"));
        return onlyErrorKeys(map);
    }

    void read()
    {
        if (!m_raw.isObject()) {
            if (!m_raw.isNull())
                m_data = m_raw; // a list or a text is the endpoint's data as it came
            return;
        }
        const QJsonObject map = m_raw.toObject();
        m_success = isTrue(map, QLatin1String("success"));
        m_unknownError = isTrue(map, QLatin1String("isUnknownError"));
        m_logoutUser = isTrue(map, QLatin1String("logoutUser"));
        const QJsonValue message = map.value(QLatin1String("message"));
        if (!message.isUndefined() && !message.isNull())
            m_message = message.toVariant();
        if (!isErrorMap(map))
            m_data = m_raw;
    }

    QJsonValue m_raw = QJsonValue(QJsonValue::Undefined);
    QJsonValue m_data = QJsonValue(QJsonValue::Undefined);
    QVariant m_message;
    bool m_success = false;
    bool m_unknownError = false;
    bool m_logoutUser = false;
};
