/*
 * Collects the process arguments as UTF-8 strings, passing them through Qt's converters to detect
 * bad encoding. Windows input goes through utf8FromUtf16, argv elsewhere through
 * utf8FromUtf8Bytes, and a failed conversion still adds an entry, so later arguments keep their
 * positions.
 */
#include "host/command_line.h"

#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#  include <windows.h>
#  include <shellapi.h>
#endif

std::string utf8FromUtf16(std::u16string_view s)
{
    if (s.empty())
        return {};
    QStringEncoder encoder(QStringEncoder::Utf8);
    const QByteArray out = encoder(QStringView(s.data(), qsizetype(s.size())));
    if (encoder.hasError())
        return {};
    return out.toStdString();
}

std::string utf8FromUtf8Bytes(std::string_view s)
{
    if (s.empty())
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoded text is not needed, but hasError reports only on a conversion that has run, and
    // assigning to a QString runs it.
    const QString text = decoder(QByteArrayView(s.data(), qsizetype(s.size())));
    Q_UNUSED(text);
    if (decoder.hasError())
        return {};
    return std::string(s);
}

std::vector<std::string> commandLineArgumentsUtf8(int argc, char **argv)
{
    std::vector<std::string> args;
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int count = 0;
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return args;
    for (int i = 1; i < count; ++i) {
        const std::wstring_view w(wide[i]);
        args.push_back(utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t *>(w.data()), w.size())));
    }
    ::LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i] ? utf8FromUtf8Bytes(argv[i]) : std::string());
#endif
    return args;
}
