#pragma once
// The number of the installed code-push patch, kept in AppState for the
// version text.

#include <QCoroTask>

#include <memory>
#include <optional>

// Reads which code-push patch is installed.
class CodePushPatchReader {
public:
    virtual ~CodePushPatchReader() = default;
    // None when no patch is installed.
    virtual QCoro::Task<std::optional<int>> currentPatchNumber() = 0;
};

class PatchVersionUtils {
public:
    // Made on first use, with the build's reader.
    static PatchVersionUtils &instance();

    // Reads the patch number and stores it with AppState::setCurrentPatchVersion.
    QCoro::Task<std::optional<int>> getCurrentPatchVersion();

    // This build installs no code-push patches, so its reader reports none;
    // a host (or a test) that has patches supplies its own reader.
    void setPatchReader(std::shared_ptr<CodePushPatchReader> reader);

private:
    PatchVersionUtils();
    std::shared_ptr<CodePushPatchReader> m_reader;
};
