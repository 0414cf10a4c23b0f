#pragma once

// Categories as the sidebar shows them: only those that hold filesets, directly or below.
//
//   QList<FilesetCategoryModel> all = co_await api.getCategories();
//   FilesetCategories tree = trimCategories(all, filesets);
//   for (const FilesetCategoryModel& c : sortCategories(tree.rootCategories))
//       show(c.name(), sortCategories(c.subCategories()));
//   tree.categoriesById.value(id);           // any category in the tree, with its sub-categories

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace kiosk {

class FilesetModel;

class FilesetCategoryModel {
public:
    FilesetCategoryModel() = default;
    // id 0 is reserved for the sidebar's "All Categories" entry.
    FilesetCategoryModel(qint64 id, QString name, QString iconData, std::optional<qint64> parentId)
        : m_id(id), m_name(std::move(name)), m_iconData(std::move(iconData)), m_parentId(parentId) {}

    qint64 id() const { return m_id; }
    const QString& name() const { return m_name; }
    // An asset path, a web address or Base64 data; empty when the daemon sent none.
    const QString& iconData() const { return m_iconData; }
    // Absent for a top-level category.
    std::optional<qint64> parentId() const { return m_parentId; }
    // The children in use, as filled in by trimCategories.
    const QList<FilesetCategoryModel>& subCategories() const { return m_subCategories; }
    void setSubCategories(QList<FilesetCategoryModel> subCategories) {
        m_subCategories = std::move(subCategories);
    }

    bool operator==(const FilesetCategoryModel&) const = default;
    QString toString() const { return QStringLiteral("FilesetCategoryModel"); }

private:
    qint64 m_id = -1;
    QString m_name;
    QString m_iconData;
    std::optional<qint64> m_parentId;
    QList<FilesetCategoryModel> m_subCategories;
};

struct FilesetCategories {
    // Top-level categories in use, each with its sub-categories.
    QList<FilesetCategoryModel> rootCategories;
    // Every category in use, each with its sub-categories.
    QHash<qint64, FilesetCategoryModel> categoriesById;
};

// The tree of the categories that the filesets use, directly or as ancestors. Inconsistent data
// (unknown category or parent ids, cyclic parent chains) is logged and never fails.
FilesetCategories trimCategories(const QList<FilesetCategoryModel>& categories,
                                 const QList<FilesetModel>& filesets);

// The categories ordered by lower-cased name; equal names keep their order.
QList<FilesetCategoryModel> sortCategories(QList<FilesetCategoryModel> categories);

} // namespace kiosk
