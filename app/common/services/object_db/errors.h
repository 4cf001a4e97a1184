#pragma once
// Failures of the object database. They travel as exceptions so that a
// coroutine of the storage service hands them to its caller unchanged.

#include <QString>
#include <stdexcept>

namespace objectdb {

class Error : public std::runtime_error {
public:
    enum class Kind {
        NotEnoughBytes, // a value or record ends before it is complete
        Format,         // bytes that are no value of ours (unknown kind, bad number)
        Type,           // a value of another kind than the reader expects
        Io,             // the file system refused
        Usage,          // a bad name, key, type id or a closed box
    };

    Error(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }

    static Error notEnoughBytes();
    static Error type(const QString &message) { return Error(Kind::Type, message); }
    static Error format(const QString &message) { return Error(Kind::Format, message); }
    static Error io(const QString &message) { return Error(Kind::Io, message); }
    static Error usage(const QString &message) { return Error(Kind::Usage, message); }

private:
    Kind m_kind;
};

} // namespace objectdb
