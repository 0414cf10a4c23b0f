// The session's catalogue operations: models built from the cached controller state.

#include "api/desktop/convert_types.h"
#include "api/desktop/orbid_server_api.h"

namespace kiosk {

QCoro::Task<QList<FilesetModel>> OrbidServerApi::getFilesetsList(std::shared_ptr<CancelToken> token) {
    co_await stateReceivedOrCancelled(std::move(token));

    co_return m_filesetModels.build(
        m_filesets, [this](qint64 filesetId) -> FilesetInstallationStatusModel& { return installationStatus(filesetId); },
        m_profileIds, m_categoryNames);
}

QCoro::Task<QList<FilesetModel>> OrbidServerApi::getFilesets(QList<qint64> filesetIds,
                                                             std::shared_ptr<CancelToken> token) {
    co_await stateReceivedOrCancelled(std::move(token));

    QList<FilesetModel> models;
    models.reserve(filesetIds.size());
    for (const qint64 id : std::as_const(filesetIds)) {
        if (const KioskFileset* fileset = cachedFileset(id))
            models.append(kioskFilesetAndStatusToFilesetModel(*fileset, installationStatus(id), m_profileIds,
                                                              m_categoryNames));
    }
    co_return models;
}

QCoro::Task<QList<FilesetCategoryModel>> OrbidServerApi::getCategories() {
    co_await stateReceivedOrCancelled({});

    QList<FilesetCategoryModel> categories;
    // No category response gives an empty list, not a failure. Repeated ids are kept: two
    // categories with id 4 give two models here, but one name in getFilesetsList.
    if (m_controllerState && m_controllerState->categoryResponse)
        for (const KioskCategory& category : m_controllerState->categoryResponse->categories)
            categories.append(kioskCategoryToCategoryModel(category));
    co_return categories;
}

QCoro::Task<FilesetDetailsModel> OrbidServerApi::getFilesetDetails(qint64 filesetId,
                                                                   std::shared_ptr<CancelToken> token) {
    co_await stateReceivedOrCancelled(std::move(token));

    const KioskFileset* fileset = cachedFileset(filesetId);
    // Checked before installationStatus, because the adjuster creates a tracker for an id it has
    // not seen. Keep co_await out of the lines below: handling another state could change the
    // cache this pointer refers to.
    if (!fileset)
        throw ServerApiNotFoundException();
    co_return kioskFilesetAndStatusToDetailsModel(*fileset, installationStatus(filesetId));
}

} // namespace kiosk
