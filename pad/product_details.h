// TProductDetails: the product details window of the PAD program.
#pragma once

#include <memory>

#include "gui/details_window.h"
#include "submission/product_store.h"

namespace Ui {
class TProductDetails;
}

namespace velmora {

class DeleteProfileDialog;
class ProfileRow;
class TNewProduct;

// Adds, opens, edits and deletes products. The open product lives in the
// window's fields for the whole run: the fill plan and the report read its
// values from here, and only Update and Next write them to its file. The
// window creates its two dialogs, the new-product dialog and the delete
// confirmation, right after itself. The main window hears from it through
// the signals of ProgramDetailsWindow.
class TProductDetails final : public ProgramDetailsWindow
{
    Q_OBJECT

public:
    explicit TProductDetails(QWidget* parent = nullptr);
    ~TProductDetails() override;

    // The open product (the hidden `Product`); empty when none is open.
    QString ProductName() const;
    // PadUrl, ContactEmail and LinkBackUrl as shown on screen.
    ProductProfile Values() const;

    ProfileRow* Row() const;
    TNewProduct* NewProductDialog() const { return m_newProduct; }
    DeleteProfileDialog* DeleteDialog() const { return m_deleteDialog; }

    // The new-product dialog's Add. A title that cannot be used changes
    // nothing and gives the reason to show; otherwise the product is listed,
    // its file written with empty values, it is opened, and the result is empty.
    QString AddProduct(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void CreateBtnClick();
    void LoadBtnClick();
    void ProductListChange();
    void UpdateBtnClick();
    void DeleteBtnClick();
    void NextBtnClick();
    void CloseBtnClick();
    void ProductDeleted();

    void SaveProductProfile();
    void LoadProductProfile();
    void ShowValues(const ProductProfile& product);
    void SetProductCaption();
    void OpenedProduct();
    void AlignLabelColumns();

    std::unique_ptr<Ui::TProductDetails> m_ui;
    TNewProduct* m_newProduct = nullptr;
    DeleteProfileDialog* m_deleteDialog = nullptr;
};

} // namespace velmora
