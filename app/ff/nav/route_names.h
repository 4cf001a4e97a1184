/*
 * Offers one set of fixed route names to both C++ and QML, plus a lookup from a name to its full
 * path. C++ calls the static getters directly, while QML reads the same getters as constant
 * properties of a singleton, so both sides compare and pass identical text. A name is the input
 * for path(), which asks the route table for the matching location. The object carries no data of
 * its own; it exists so that the QML engine has an instance to read the properties from.
 */
#pragma once
// The name of every route, written once here: the route table, the requests
// (NavRequest), and the views and models that name their own page (its key,
// an analytics screen name) or ask whether a route is the one on top read it
// from here. Outside the router layer no route name is written as text.
// QML: RouteNames.profile, RouteNames.path(RouteNames.wallet).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Forward declarations are enough here, as the two engine types appear only as pointers in
// create().
class QJSEngine;
class QQmlEngine;

// Each property is backed by the static getter of the same name, which keeps the QML and C++
// values from drifting apart. CONSTANT means there is no change signal: a binding reads the name
// once and is not evaluated again on its account, which is right only while the getters return
// fixed text. A getter added without a property here works in C++ but reads as undefined in QML.
class RouteNames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString moreListings READ moreListings CONSTANT)
    Q_PROPERTY(QString discover READ discover CONSTANT)
    Q_PROPERTY(QString bottomNavLibrary READ bottomNavLibrary CONSTANT)
    Q_PROPERTY(QString wallet READ wallet CONSTANT)
    Q_PROPERTY(QString settings READ settings CONSTANT)
    Q_PROPERTY(QString fanmailChatHistory READ fanmailChatHistory CONSTANT)
    Q_PROPERTY(QString initialize READ initialize CONSTANT)
    Q_PROPERTY(QString splash READ splash CONSTANT)
    Q_PROPERTY(QString welcome READ welcome CONSTANT)
    Q_PROPERTY(QString signIn READ signIn CONSTANT)
    Q_PROPERTY(QString twoFactorAuthenticationCode READ twoFactorAuthenticationCode CONSTANT)
    Q_PROPERTY(QString forgotPassword READ forgotPassword CONSTANT)
    Q_PROPERTY(QString signUp READ signUp CONSTANT)
    Q_PROPERTY(QString accountTypeSelection READ accountTypeSelection CONSTANT)
    Q_PROPERTY(QString specializationSelection READ specializationSelection CONSTANT)
    Q_PROPERTY(QString genreSelection READ genreSelection CONSTANT)
    Q_PROPERTY(QString instrumentSelection READ instrumentSelection CONSTANT)
    Q_PROPERTY(QString emailVerification READ emailVerification CONSTANT)
    Q_PROPERTY(QString vectorMap READ vectorMap CONSTANT)
    Q_PROPERTY(QString profile READ profile CONSTANT)
    Q_PROPERTY(QString profileLibrary READ profileLibrary CONSTANT)
    Q_PROPERTY(QString reviews READ reviews CONSTANT)
    Q_PROPERTY(QString profilePlaylists READ profilePlaylists CONSTANT)
    Q_PROPERTY(QString playlistView READ playlistView CONSTANT)
    Q_PROPERTY(QString gallery READ gallery CONSTANT)
    Q_PROPERTY(QString playQueue READ playQueue CONSTANT)
    Q_PROPERTY(QString videoPlayer READ videoPlayer CONSTANT)
    Q_PROPERTY(QString activity READ activity CONSTANT)
    Q_PROPERTY(QString ownedDropsCollectibles READ ownedDropsCollectibles CONSTANT)
    Q_PROPERTY(QString kycLevelSelection READ kycLevelSelection CONSTANT)
    Q_PROPERTY(QString kycLevel2 READ kycLevel2 CONSTANT)
    Q_PROPERTY(QString kycLevel3 READ kycLevel3 CONSTANT)
    Q_PROPERTY(QString pages READ pages CONSTANT)
    Q_PROPERTY(QString createPage READ createPage CONSTANT)
    Q_PROPERTY(QString privacySettings READ privacySettings CONSTANT)
    Q_PROPERTY(QString notificationSettings READ notificationSettings CONSTANT)
    Q_PROPERTY(QString securitySettings READ securitySettings CONSTANT)
    Q_PROPERTY(QString twoFactorAuthenticationSetup READ twoFactorAuthenticationSetup CONSTANT)
    Q_PROPERTY(QString changePassword READ changePassword CONSTANT)
    Q_PROPERTY(QString deactivateAccount READ deactivateAccount CONSTANT)
    Q_PROPERTY(QString legalLinks READ legalLinks CONSTANT)
    Q_PROPERTY(QString fanmailChat READ fanmailChat CONSTANT)
    Q_PROPERTY(QString buyToken READ buyToken CONSTANT)
    Q_PROPERTY(QString sellToken READ sellToken CONSTANT)
    Q_PROPERTY(QString swapTokens READ swapTokens CONSTANT)
    Q_PROPERTY(QString mintNFT READ mintNFT CONSTANT)
    Q_PROPERTY(QString addNFTTier READ addNFTTier CONSTANT)
    Q_PROPERTY(QString viewDrop READ viewDrop CONSTANT)
    Q_PROPERTY(QString viewNFT READ viewNFT CONSTANT)
    Q_PROPERTY(QString viewMintedNFT READ viewMintedNFT CONSTANT)
    Q_PROPERTY(QString nftVisualVideoPlayer READ nftVisualVideoPlayer CONSTANT)
    Q_PROPERTY(QString galleryImagesViewer READ galleryImagesViewer CONSTANT)
    Q_PROPERTY(QString galleryVideosViewer READ galleryVideosViewer CONSTANT)
    Q_PROPERTY(QString scanNFTTicket READ scanNFTTicket CONSTANT)
    Q_PROPERTY(QString viewNFTTickets READ viewNFTTickets CONSTANT)
    Q_PROPERTY(QString mobileVisualizer READ mobileVisualizer CONSTANT)
    Q_PROPERTY(QString webView READ webView CONSTANT)
    Q_PROPERTY(QString songTransactionsHistory READ songTransactionsHistory CONSTANT)
    Q_PROPERTY(QString songPromotion READ songPromotion CONSTANT)
    Q_PROPERTY(QString songCustomSplits READ songCustomSplits CONSTANT)
    Q_PROPERTY(QString songMetadata READ songMetadata CONSTANT)

public:
    // The one object of this class; create() hands out the same one, so C++ and every QML engine
    // share it.
    static RouteNames &instance();
    // The factory the QML engine calls for a QML_SINGLETON type. It is static and has this exact
    // signature because the engine finds it by that form. Both arguments go unused, since the
    // object is not tied to one engine.
    static RouteNames *create(QQmlEngine *, QJSEngine *);

    // The getters are static, so a caller writes RouteNames::home() without fetching the instance.
    // A new route needs a declaration here, a definition with its text, and a property above if
    // QML is to read it.
    static QString home();
    static QString moreListings();
    static QString discover();
    // The library branch of the shell; profileLibrary() below returns a different route name.
    static QString bottomNavLibrary();
    static QString wallet();
    static QString settings();
    // The list of chats, "FanmailChatHistoryScreen"; a single chat has its own name, from
    // fanmailChat().
    static QString fanmailChatHistory();
    // Returns "_initialize", a name that does not follow the "Screen" ending used by its
    // neighbours.
    static QString initialize();
    static QString splash();
    static QString welcome();
    static QString signIn();
    static QString twoFactorAuthenticationCode();
    static QString forgotPassword();
    static QString signUp();
    static QString accountTypeSelection();
    static QString specializationSelection();
    static QString genreSelection();
    static QString instrumentSelection();
    static QString emailVerification();
    static QString vectorMap();
    static QString profile();
    static QString profileLibrary();
    static QString reviews();
    static QString profilePlaylists();
    static QString playlistView();
    static QString gallery();
    static QString playQueue();
    static QString videoPlayer();
    static QString activity();
    static QString ownedDropsCollectibles();
    static QString kycLevelSelection();
    // Levels 2 and 3 have separate routes, and kycLevelSelection() names the page for choosing
    // between levels; there is no getter for a level 1 page.
    static QString kycLevel2();
    static QString kycLevel3();
    static QString pages();
    static QString createPage();
    static QString privacySettings();
    static QString notificationSettings();
    static QString securitySettings();
    static QString twoFactorAuthenticationSetup();
    static QString changePassword();
    static QString deactivateAccount();
    static QString legalLinks();
    static QString fanmailChat();
    static QString buyToken();
    static QString sellToken();
    static QString swapTokens();
    static QString mintNFT();
    static QString addNFTTier();
    static QString viewDrop();
    // Not interchangeable with viewMintedNFT() below, which names a separate route for a
    // collectible that is already minted.
    static QString viewNFT();
    static QString viewMintedNFT();
    static QString nftVisualVideoPlayer();
    // The full-window gallery viewers.
    static QString galleryImagesViewer();
    static QString galleryVideosViewer();
    static QString scanNFTTicket();
    static QString viewNFTTickets();
    static QString mobileVisualizer();
    static QString webView();
    static QString songTransactionsHistory();
    static QString songPromotion();
    static QString songCustomSplits();
    static QString songMetadata();

    // The full path of the route named `routeName` ("/WalletScreen",
    // "/HomeScreen/MoreListingsScreen": a child follows its branch), which is
    // what the router's location reads while that route's page is on top;
    // empty for a name the table does not hold.
    Q_INVOKABLE static QString path(const QString &routeName);

private:
    // Private, so the QML engine can't build a second object by itself and has to go through
    // create().
    RouteNames() = default;
};
