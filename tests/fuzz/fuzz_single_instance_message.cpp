// The hand-off message a later start sends the running instance: any line of
// bytes. What is taken is a list of texts without control characters that a
// new message of the same list reads back as the same list.
//
// The reader is local to the host's single_instance.cpp, so that file is
// compiled into this target; `decodeMessage` is the function under test.

#include "fuzz_check.h"

#include "single_instance.cpp"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QStringList> arguments = decodeMessage(line);
    if (!arguments)
        return 0;
    for (const QString &argument : *arguments) {
        for (const QChar c : argument)
            FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7f);
    }
    const QByteArray again = QJsonDocument(QJsonArray::fromStringList(*arguments)).toJson(QJsonDocument::Compact);
    FUZZ_CHECK(!again.contains('\n'));
    FUZZ_CHECK(decodeMessage(again) == arguments);
    return 0;
}
