/*
 * Asks the current reader for the patch number, stores the answer in AppState, "none" included,
 * and returns it.
 */
#include "common/utils/patch_version_utils.h"

#include "common/notifiers/app_state.h"

namespace {
class NoPatchesReader : public CodePushPatchReader {
public:
    QCoro::Task<std::optional<int>> currentPatchNumber() override { co_return std::nullopt; }
};
} // namespace

PatchVersionUtils::PatchVersionUtils() : m_reader(std::make_shared<NoPatchesReader>()) {}

PatchVersionUtils &PatchVersionUtils::instance()
{
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static PatchVersionUtils *utils = new PatchVersionUtils;
    return *utils;
}

void PatchVersionUtils::setPatchReader(std::shared_ptr<CodePushPatchReader> reader)
{
    // A null reader falls back to the one that reports none, so getCurrentPatchVersion() can use
    // m_reader without a check.
    m_reader = reader ? std::move(reader) : std::make_shared<NoPatchesReader>();
}

QCoro::Task<std::optional<int>> PatchVersionUtils::getCurrentPatchVersion()
{
    // The reader stays alive across the await even if it is replaced meanwhile.
    const std::shared_ptr<CodePushPatchReader> reader = m_reader;
    const std::optional<int> number = co_await reader->currentPatchNumber();
    AppState::instance().setCurrentPatchVersion(number);
    co_return number;
}
