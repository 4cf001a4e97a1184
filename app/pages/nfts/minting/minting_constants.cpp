/*
 * Exposes the app state's collectible constants to QML, reading them afresh on each call and
 * relaying their change signal.
 */
#include "pages/nfts/minting/minting_constants.h"

#include "common/notifiers/app_state.h"

#include <QQmlEngine>

MintingConstants::MintingConstants(QObject *parent) : QObject(parent)
{
    connect(&AppState::instance(), &AppState::nftConstantsChanged, this, &MintingConstants::valuesChanged);
}

MintingConstants *MintingConstants::create(QQmlEngine *, QJSEngine *)
{
    static MintingConstants *instance = new MintingConstants;
    // Without this the engine could delete the static instance that later calls return again.
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

CollectibleConstants MintingConstants::values() const { return AppState::instance().nftConstantsValue(); }
