// The session's catalogue operations: models built from the cached controller state.

#include "api/desktop/convert_types.h"
#include "api/desktop/orbid_server_api.h"

namespace kiosk {

QCoro::Task<QList<FilesetModel>> OrbidServerApi::getFilesetsList(std::shared_ptr<CancelToken> token) {
    co_await stateReceivedOrCancelled(std::move(token));

    QSet<qint64> profileIds;
    QHash<qint64, QString> categoryNames;
    if (m_controllerState) {
        for (const ModelProfile& profile : m_controllerState->profiles)
            profileIds.insert(profile.fsId);
        if (m_controllerState->categoryResponse)
            for (const KioskCategory& category : m_controllerState->categoryResponse->categories)
                categoryNames.insert(category.id, category.name); // a later category with the same id wins
    }

    co_return m_filesetModels.build(
        m_filesets, [this](qint64 filesetId) -> FilesetInstallationStatusModel& { return installationStatus(filesetId); },
        profileIds, categoryNames);
}

QCoro::Task<QList<FilesetCategoryModel>> OrbidServerApi::getCategories() {
    co_await stateReceivedOrCancelled({});

    QList<FilesetCategoryModel> categories;
    if (m_controllerState && m_controllerState->categoryResponse)
        for (const KioskCategory& category : m_controllerState->categoryResponse->categories)
            categories.append(kioskCategoryToCategoryModel(category));
    co_return categories;
}

QCoro::Task<FilesetDetailsModel> OrbidServerApi::getFilesetDetails(qint64 filesetId,
                                                                   std::shared_ptr<CancelToken> token) {
    co_await stateReceivedOrCancelled(std::move(token));

    const KioskFileset* fileset = cachedFileset(filesetId);
    if (!fileset)
        throw ServerApiNotFoundException();
    co_return kioskFilesetAndStatusToDetailsModel(*fileset, installationStatus(filesetId));
}

} // namespace kiosk
