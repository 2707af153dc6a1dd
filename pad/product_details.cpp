// TProductDetails: adding, opening, saving and deleting products, and the way on to the site selection.
#include "pad/product_details.h"

#include <QLabel>
#include <QShowEvent>
#include <QStyle>

#include "common/catalogue.h"
#include "common/guarded.h"
#include "gui/apply_catalogue.h"
#include "gui/catalogue_text.h"
#include "gui/delete_profile_dialog.h"
#include "gui/profile_row.h"
#include "gui/save_failure_notice.h"
#include "pad/new_product.h"
#include "ui_product_details.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

const QString kSection = u"ProductDetails"_s;

ProfileRowSetup RowSetup()
{
    ProfileRowSetup setup;
    setup.list = u"ProductList"_s;
    setup.existingLabel = u"SavedProductsLabel"_s;
    setup.openName = u"Product"_s;
    setup.createText = u"Create new"_s;
    setup.existingText = u"Saved products:"_s;
    setup.updateButton = true;
    setup.messageSection = kSection;
    return setup;
}

DeleteDialogSetup DeleteSetup()
{
    DeleteDialogSetup setup;
    setup.windowName = u"TDeleteProduct"_s;
    setup.section = u"DeleteProduct"_s;
    setup.nameLabel = u"ProductLabel"_s;
    // The design text names a feed profile; the catalogue puts it right.
    setup.question = u"Do you want to remove this feed profile:"_s;
    setup.failedText = u"Your Product profile was not succesfully removed, error = "_s;
    setup.size = QSize(360, 150);
    return setup;
}

} // namespace

TProductDetails::TProductDetails(QWidget* parent)
    : ProgramDetailsWindow(parent)
    , m_ui(std::make_unique<Ui::TProductDetails>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_ui->NextBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    setFixedSize(440, 306);

    ProfileRow* row = m_ui->ProductsBar;
    connect(row, &ProfileRow::createClicked, this, guarded([this] { CreateBtnClick(); }));
    connect(row, &ProfileRow::profileChosen, this, guarded([this] { ProductListChange(); }));
    connect(row, &ProfileRow::loadClicked, this, guarded([this] { LoadBtnClick(); }));
    connect(row, &ProfileRow::updateClicked, this, guarded([this] { UpdateBtnClick(); }));
    connect(row, &ProfileRow::deleteClicked, this, guarded([this] { DeleteBtnClick(); }));
    connect(row, &ProfileRow::profileDeleted, this, guarded([this] { ProductDeleted(); }));
    connect(m_ui->NextBtn, &QPushButton::clicked, this, guarded([this] { NextBtnClick(); }));
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, guarded([this] { CloseBtnClick(); }));
    guarded([this] { FormCreate(); })();

    // Created at start right after this window, in this order.
    m_newProduct = new TNewProduct(this, this);
    m_deleteDialog = new DeleteProfileDialog(row, DeleteSetup(), this);
}

TProductDetails::~TProductDetails() = default;

QString TProductDetails::ProductName() const
{
    return m_ui->ProductsBar->OpenName();
}

ProductProfile TProductDetails::Values() const
{
    return { m_ui->ContactEmail->text(), m_ui->PadUrl->text(), m_ui->LinkBackUrl->text() };
}

ProfileRow* TProductDetails::Row() const
{
    return m_ui->ProductsBar;
}

void TProductDetails::showEvent(QShowEvent* event)
{
    ProgramDetailsWindow::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void TProductDetails::FormCreate()
{
    // The row reads the list file; a missing one leaves the list empty.
    m_ui->ProductsBar->Setup(ProductStore(), RowSetup());
}

void TProductDetails::FormShow()
{
    ProfileRowKeys keys;
    keys.bar = u"Products"_s;
    keys.create = u"Create"_s;
    keys.load = u"Load"_s;
    keys.update = u"Update"_s;
    keys.deleteKey = u"Delete"_s;
    std::vector<CatalogueEntry> entries { { u"Title"_s, Caption(this) } };
    for (CatalogueEntry& entry : m_ui->ProductsBar->CatalogueEntries(keys))
        entries.push_back(std::move(entry));
    entries.insert(entries.end(),
        {
            { u"ProductInfo"_s, Text(m_ui->ProductInfoBox) },
            { u"PadFileUrl"_s, Text(m_ui->PadFileUrlLabel) },
            { u"ContactEmail"_s, Text(m_ui->ContactEmailLabel) },
            { u"BacklinkUrl"_s, Text(m_ui->BackLinkUrlLabel) },
            { u"Close"_s, Text(m_ui->CloseBtn) },
            { u"Next"_s, Text(m_ui->NextBtn) },
        });
    ApplyCatalogue(this, kSection, entries);
    // The one key of this window under "ProductsDetails", with an s.
    ApplyCatalogue(this, u"ProductsDetails"_s,
        { { u"SavedProducts"_s, Text(findChild<QLabel*>(u"SavedProductsLabel"_s)) } });
    // Tool tips of our own; a catalogue without them keeps the English.
    SetHints(this, kSection,
        {
            { u"ProductList"_s, u"Your saved products; choosing one opens it."_s },
            { u"PadUrl"_s,
                u"The address of the product's PAD file (an XML file on your site), beginning with http:// or https://."_s },
            { u"ContactEmail"_s, u"The e-mail address download sites may write to about the product."_s },
            { u"LinkBackUrl"_s,
                u"The address of the page on your site that links back to the download site, where a site asks for one."_s },
        });
    AlignLabelColumns();
}

void TProductDetails::AlignLabelColumns()
{
    // The row and the group below share their label column, whatever the language.
    int width = m_ui->ProductsBar->LabelColumnHint();
    for (QLabel* label : { m_ui->PadFileUrlLabel, m_ui->ContactEmailLabel, m_ui->BackLinkUrlLabel })
        width = qMax(width, label->sizeHint().width());
    m_ui->ProductsBar->SetLabelColumnWidth(width);
    m_ui->ProductInfoGrid->setColumnMinimumWidth(0, width);
}

void TProductDetails::CreateBtnClick()
{
    m_newProduct->exec();
}

QString TProductDetails::AddProduct(const QString& name)
{
    ProfileRow* row = m_ui->ProductsBar;
    const QString refusal = row->NameRefusal(name);
    if (!refusal.isEmpty())
        return refusal;
    row->AddProfile(name);
    ShowValues({});
    CreateProductFile(name);
    OpenedProduct();
    return {};
}

void TProductDetails::LoadProductProfile()
{
    ProfileRow* row = m_ui->ProductsBar;
    // Read first: a name from a hand-edited list that cannot be a product's
    // file name opens nothing, so the session never writes outside the folder.
    const ProductProfile product = velmora::LoadProductProfile(row->ChosenName());
    row->SetOpenName(row->ChosenName());
    ShowValues(product);
    OpenedProduct();
}

void TProductDetails::SaveProductProfile()
{
    // A failed save is said in the main window's status bar, as is a done one.
    AnnouncingFailure(SavedData::Profile, [this] { velmora::SaveProductProfile(ProductName(), Values()); });
}

void TProductDetails::ShowValues(const ProductProfile& product)
{
    m_ui->ContactEmail->setText(product.email);
    m_ui->PadUrl->setText(product.padUrl);
    m_ui->LinkBackUrl->setText(product.backlink);
}

// After adding or loading: the fields usable, the caption naming the
// product, Load, Update and Delete on, Next while a product is chosen.
void TProductDetails::OpenedProduct()
{
    m_ui->ProductInfoBox->setEnabled(true);
    SetProductCaption();
    m_ui->ProductsBar->SetProfileCommandsEnabled(true);
    m_ui->NextBtn->setEnabled(m_ui->ProductsBar->ChosenIndex() >= 0);
}

void TProductDetails::SetProductCaption()
{
    const QString tail = u" : "_s + ProductName() + u" ]"_s;
    QHash<QString, QString> texts;
    if (ReadCatalogueSection(kSection, { u"Title"_s, u"Product"_s }, &texts))
        setWindowTitle(texts.value(u"Title"_s) + u" | [ "_s + texts.value(u"Product"_s) + tail);
    else
        setWindowTitle(tail);
}

void TProductDetails::LoadBtnClick()
{
    LoadProductProfile();
}

void TProductDetails::ProductListChange()
{
    LoadProductProfile();
}

void TProductDetails::UpdateBtnClick()
{
    SaveProductProfile();
}

void TProductDetails::DeleteBtnClick()
{
    m_deleteDialog->exec();
}

void TProductDetails::ProductDeleted()
{
    // The fields keep the deleted product's texts and stay usable.
    m_ui->NextBtn->setEnabled(false);
    setWindowTitle(u"Product details | No product used!"_s);
}

void TProductDetails::NextBtnClick()
{
    accept();
    SaveProductProfile();
    // The caption stays. The report menu item is left as it is; the select
    // menu item follows its tool button, as in the other programs.
    emit mainCommandsEnabled(kSelectCommands | MainCommand::ReportTool, true);
    emit selectionRequested();
}

void TProductDetails::CloseBtnClick()
{
    reject();
}

} // namespace velmora
