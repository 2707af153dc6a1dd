// The product files of the PAD program: writing and reading one product's three values.
#include "submission/product_store.h"
#include "submission/profile_fields.h"

#include "common/ini_file.h"
#include "common/suite_registry.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

const QString kProduct = u"Product"_s;

// The table's order is the write order. The same table drives reading, so a key changed here
// changes both.
const ProfileFields<ProductProfile> kFields = {
    { kProduct, u"Email"_s, &ProductProfile::email },
    { kProduct, u"PadUrl"_s, &ProductProfile::padUrl },
    { kProduct, u"Backlink"_s, &ProductProfile::backlink },
};

} // namespace

const ProfileStore& ProductStore()
{
    // Both statics are built on the first call. The store takes the Castrel program's folder and
    // list-file name and is shared by every later call.
    static const SuiteProgram& suite = SuiteProgramOf(SuiteProgramId::Castrel);
    static const ProfileStore store(suite.profileFolder, suite.profileListName);
    return store;
}

void WriteProductProfile(const QString& file, const ProductProfile& p)
{
    IniFile ini(file);
    // The three writes go through the batch and are saved by commit; an exception before commit
    // skips it.
    IniBatch batch(ini);
    WriteProfileFields(ini, p, kFields);
    batch.commit();
}

ProductProfile ReadProductProfile(const QString& file)
{
    const IniFile ini(file);
    ProductProfile p;
    ReadProfileFields(ini, p, kFields);
    return p;
}

void SaveProductProfile(const QString& name, const ProductProfile& product)
{
    // An empty name means no product is open, so nothing is written.
    if (name.isEmpty())
        return;
    WriteProductProfile(ProductStore().UsableProfileFile(name), product);
}

ProductProfile LoadProductProfile(const QString& name)
{
    return ReadProductProfile(ProductStore().UsableProfileFile(name));
}

void CreateProductFile(const QString& name)
{
    // A default-constructed profile writes all three keys with empty values.
    WriteProductProfile(ProductStore().UsableProfileFile(name), ProductProfile {});
}

QString ProductDeleteMessage(int errorCode)
{
    return u"Your Product profile was not succesfully removed, error = "_s + QString::number(errorCode);
}

} // namespace velmora
