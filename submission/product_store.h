// The product files of the PAD program: the list of products and one small INI file per product.
#pragma once

#include <QString>

#include "submission/profile_store.h"

namespace velmora {

// One product as the product details window shows it.
struct ProductProfile
{
    QString email; // ContactEmail
    QString padUrl; // PadUrl
    QString backlink; // LinkBackUrl

    bool operator==(const ProductProfile&) const = default;
};

// "products/list.vlm" and "products/" + name + ".vlm" in the data folder.
const ProfileStore& ProductStore();

// Writes "Email", "PadUrl" and "Backlink" of section "Product" together, in
// this order, in one save; section "Directories" is left as it is. Throws
// velmora::Error when the file cannot be written.
void WriteProductProfile(const QString& file, const ProductProfile& product);
// A missing file or key reads as empty.
ProductProfile ReadProductProfile(const QString& file);

// The window's routines on the product's file. Any name but the empty one
// (no product open) is saved, short ones included; a name that would lead
// out of the folder is refused (velmora::Error).
void SaveProductProfile(const QString& name, const ProductProfile& product);
ProductProfile LoadProductProfile(const QString& name);
// The file of a new product: the three values empty.
void CreateProductFile(const QString& name);

// The message shown when the product's file could not be deleted.
QString ProductDeleteMessage(int errorCode);

} // namespace velmora
