/*
 * Turns the flat category list into a tree in two passes. The first climbs from the filesets'
 * categories through the parent links, recording what is used and cutting cycles; the second
 * groups the result by parent and copies it into nested values. Between the passes categories are
 * handled as pointers into the caller's list, so that list must stay unchanged until the tree is
 * built. Sorting is a separate step: the tree itself keeps the order in which the climb found the
 * categories.
 */
#include "fileset_category_model.h"

#include "models/fileset_model.h"
#include "utils/logging/logger.h"

#include <QSet>
#include <algorithm>

namespace kiosk {

namespace {

// The used categories found by walking up from the filesets' categories, in the order found, with
// the parent each one hangs under in the tree (none: top level).
struct UsedCategories {
    QList<qint64> order;
    QHash<qint64, std::optional<qint64>> treeParent;
};

UsedCategories findUsedCategories(const QHash<qint64, const FilesetCategoryModel*>& index,
                                  const QList<FilesetModel>& filesets) {
    UsedCategories used;
    QSet<qint64> walked;
    // Categories whose parent link closes a cycle; they are shown at the top level instead.
    QSet<qint64> cycleBreakers;
    for (const FilesetModel& fileset : filesets) {
        if (!fileset.categoryId() || walked.contains(*fileset.categoryId()))
            continue;
        // Only starting ids are remembered, so a shared ancestor is climbed again from another
        // child; the treeParent test below keeps it from entering the order twice.
        walked.insert(*fileset.categoryId());
        QSet<qint64> chain;
        std::optional<qint64> id = fileset.categoryId();
        while (id) {
            const FilesetCategoryModel* category = index.value(*id);
            if (!category) {
                logger().e(
                    QStringLiteral("Category ID %1 referenced in filesets is missing from categories list.")
                        .arg(*id));
                // A child visited just before keeps this unknown id as its tree parent, and
                // trimCategories then puts that child at the top level.
                break;
            }
            chain.insert(*id);
            if (!used.treeParent.contains(*id))
                used.order.append(*id);
            std::optional<qint64> parent = category->parentId();
            // A cut stays where it was first made and is logged once. With A under B and B under
            // A, a walk from A cuts B's link; a later walk from B ends at B at once.
            if (cycleBreakers.contains(*id)) {
                parent.reset();
            } else if (parent && chain.contains(*parent)) {
                logger().e(
                    QStringLiteral("Category %1 closes a cycle of parent categories, using root instead")
                        .arg(*id));
                cycleBreakers.insert(*id);
                parent.reset();
            }
            used.treeParent.insert(*id, parent);
            id = parent;
        }
    }
    return used;
}

FilesetCategoryModel buildSubtree(const FilesetCategoryModel& category,
                                  const QHash<qint64, QList<const FilesetCategoryModel*>>& children) {
    // The copy keeps the parentId it was received with, even when the category stands at the top
    // level because that link was cut or led nowhere.
    FilesetCategoryModel node = category;
    QList<FilesetCategoryModel> subCategories;
    for (const FilesetCategoryModel* child : children.value(category.id()))
        subCategories.append(buildSubtree(*child, children));
    node.setSubCategories(std::move(subCategories));
    return node;
}

} // namespace

FilesetCategories trimCategories(const QList<FilesetCategoryModel>& categories,
                                 const QList<FilesetModel>& filesets) {
    QHash<qint64, const FilesetCategoryModel*> index;
    for (const FilesetCategoryModel& category : categories)
        index.insert(category.id(), &category); // a later category with the same id wins

    const UsedCategories used = findUsedCategories(index, filesets);

    // Parent links of the used categories; cycles were cut above, so the tree below is finite.
    QList<const FilesetCategoryModel*> roots;
    QHash<qint64, QList<const FilesetCategoryModel*>> children;
    for (qint64 id : used.order) {
        const FilesetCategoryModel* category = index.value(id);
        const std::optional<qint64> parent = used.treeParent.value(id);
        if (!parent) {
            roots.append(category);
        } else if (index.contains(*parent)) {
            children[*parent].append(category);
        } else {
            logger().e(QStringLiteral("Missing parent category %1, using root instead").arg(*parent));
            roots.append(category);
        }
    }

    FilesetCategories tree;
    // Only ids found in the index enter the order, so the pointer is not null here. Each category
    // gets its own copy of what lies below it: a chain of three builds 3 + 2 + 1 = 6 nodes.
    for (qint64 id : used.order)
        tree.categoriesById.insert(id, buildSubtree(*index.value(id), children));
    for (const FilesetCategoryModel* root : roots)
        tree.rootCategories.append(tree.categoriesById.value(root->id()));
    return tree;
}

QList<FilesetCategoryModel> sortCategories(QList<FilesetCategoryModel> categories) {
    // Orders this one level and leaves sub-categories alone. Names compare by character code, not
    // by locale, so "école" comes after "zoo".
    std::stable_sort(categories.begin(), categories.end(),
                     [](const FilesetCategoryModel& a, const FilesetCategoryModel& b) {
                         return a.name().toLower() < b.name().toLower();
                     });
    return categories;
}

} // namespace kiosk
