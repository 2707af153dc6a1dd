// The product files of the PAD program: writing and reading one product's three values.
#include "submission/product_store.h"

#include "common/ini_file.h"
#include "common/suite_registry.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

const QString kProduct = u"Product"_s;
const QString kEmail = u"Email"_s;
const QString kPadUrl = u"PadUrl"_s;
const QString kBacklink = u"Backlink"_s;

} // namespace

const ProfileStore& ProductStore()
{
    static const SuiteProgram& suite = SuiteProgramOf(SuiteProgramId::Castrel);
    static const ProfileStore store(suite.profileFolder, suite.profileListName);
    return store;
}

void WriteProductProfile(const QString& file, const ProductProfile& p)
{
    IniFile ini(file);
    IniBatch batch(ini);
    ini.WriteString(kProduct, kEmail, p.email);
    ini.WriteString(kProduct, kPadUrl, p.padUrl);
    ini.WriteString(kProduct, kBacklink, p.backlink);
    batch.commit();
}

ProductProfile ReadProductProfile(const QString& file)
{
    const IniFile ini(file);
    return { ini.ReadString(kProduct, kEmail), ini.ReadString(kProduct, kPadUrl),
        ini.ReadString(kProduct, kBacklink) };
}

void SaveProductProfile(const QString& name, const ProductProfile& product)
{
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
    WriteProductProfile(ProductStore().UsableProfileFile(name), ProductProfile {});
}

QString ProductDeleteMessage(int errorCode)
{
    return u"Your Product profile was not succesfully removed, error = "_s + QString::number(errorCode);
}

} // namespace velmora
