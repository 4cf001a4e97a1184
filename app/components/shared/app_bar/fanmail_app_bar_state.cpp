/*
 * Both setters go through update(), which stores the inputs and lets initData() derive the
 * picture's address and the typing flag before one changed() goes out. The avatar's form and the
 * status line are worked out on every read.
 */
#include "components/shared/app_bar/fanmail_app_bar_state.h"

#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/serialization_util.h"

void FanmailAppBarState::setProfile(const FanMailProfile &profile)
{
    update(profile, m_isTypingParameter);
}

void FanmailAppBarState::setIsTypingParameter(bool value)
{
    update(m_profile, value);
}

void FanmailAppBarState::update(const FanMailProfile &profile, bool isTyping)
{
    // The same profile and the same flag: nothing to work out again.
    if (m_hasData && profile.json == m_profile.json && isTyping == m_isTypingParameter)
        return;
    m_profile = profile;
    m_isTypingParameter = isTyping;
    initData();
}

void FanmailAppBarState::initData()
{
    // Until this is set, update() lets even a default profile with a false flag through, so the
    // first call is not skipped as unchanged.
    m_hasData = true;
    ++m_initDataCount;
    // A missing or null picture reads like an empty one.
    const QString &path = m_profile.image;
    m_imageUrl = path.isEmpty() ? QString() : Formatters::imagePathToURL(path);
    m_isTyping = m_isTypingParameter;
    Q_EMIT changed();
}

FanmailAppBarState::AvatarKind FanmailAppBarState::avatarKind() const
{
    // A non-empty address that fails the image extension check also falls back to the artwork,
    // before the SVG test is reached.
    if (m_imageUrl.isEmpty() || !Utils::isImageUrlExtensionCheck(m_imageUrl))
        return AvatarKind::DefaultAsset;
    if (Utils::isImagePathSVG(m_imageUrl))
        return AvatarKind::NetworkSvg;
    return AvatarKind::NetworkImage;
}

QString FanmailAppBarState::name() const
{
    return m_profile.name;
}

QString FanmailAppBarState::statusLine() const
{
    return m_isTyping ? typingText() : m_profile.details();
}

void FanmailAppBarState::openProfile() const
{
    HapticFeedback::instance().lightImpact();
    NavRequest::profile(m_profile.keyword).push();
}
