#pragma once
// The wallet page: reads the wallet record (and the rate) into AppState,
// switches its three tabs by header or swipe, asks the shown list to reload
// after a sheet that moves value closes, and runs its tour once per user.

#include "common/app_tour/app_tour_step.h"
#include "ff/ff_model.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

class WalletScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool walletLoaded READ walletLoaded NOTIFY changed)
    Q_PROPERTY(QString noWalletMessage READ noWalletMessage NOTIFY changed)
    Q_PROPERTY(int selectedTabIndex READ selectedTabIndex NOTIFY changed)
    Q_PROPERTY(QStringList tabTitles READ tabTitles CONSTANT)
    // Flipped to ask the credits or collectibles list to reload.
    Q_PROPERTY(int refreshTokens READ refreshTokens NOTIFY changed)
    Q_PROPERTY(int refreshNfts READ refreshNfts NOTIFY changed)
    Q_PROPERTY(bool kycApproved READ kycApproved NOTIFY changed)
    Q_PROPERTY(bool tourKeysOn READ tourKeysOn NOTIFY changed)
    Q_PROPERTY(QList<AppTourStep> tourSteps READ tourSteps NOTIFY changed)

public:
    static constexpr int kTabCount = 3;
    explicit WalletScreenModel(QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool walletLoaded() const;
    QString noWalletMessage() const { return m_noWalletMessage; }
    int selectedTabIndex() const { return m_tab; }
    QStringList tabTitles() const;
    int refreshTokens() const { return m_refreshTokens; }
    int refreshNfts() const { return m_refreshNfts; }
    bool kycApproved() const;
    bool tourKeysOn() const { return m_tourKeysOn; }
    QList<AppTourStep> tourSteps() const;

    Q_INVOKABLE void selectTab(int index);
    // A horizontal swipe over the content: negative velocity goes forward.
    Q_INVOKABLE void swipe(double velocity);
    // After a send, receive or trading sheet closed.
    Q_INVOKABLE QCoro::QmlTask refreshAfterSheet();
    // The no-wallet state's pull: the record again, without the loader.
    Q_INVOKABLE QCoro::QmlTask reloadWallet();
    // The action bar's and title row's buttons.
    Q_INVOKABLE void openKeys(QObject *context);
    Q_INVOKABLE void openSend(QObject *context);
    Q_INVOKABLE void openReceive(QObject *context);
    Q_INVOKABLE void openBuySell(QObject *context);
    Q_INVOKABLE void tourFinished();

    QCoro::Task<void> getWallet(bool firstLoad, bool refresh, bool showLoader);
    QCoro::Task<void> refreshShown();

Q_SIGNALS:
    void changed();
    void showTourRequested();

protected:
    void initState(QObject *) override;

private:
    QCoro::Task<void> checkTour();
    QCoro::Task<void> askTour();
    QCoro::Task<void> openSheet(QObject *context, QString name, bool refreshAfter, bool needsApproval,
                                QVariantMap properties = {});

    bool m_loading = false;
    QString m_noWalletMessage = QStringLiteral("No wallet data found");
    int m_tab = 0;
    int m_refreshTokens = 0;
    int m_refreshNfts = 0;
    bool m_tourChecked = false;
    bool m_tourKeysOn = false;
};
