// TNewProduct: the dialog that names a new software product.
#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class TNewProduct;
}

namespace velmora {

class TProductDetails;

// Asks for the title of a new product; Add hands it to the details window,
// which refuses a title that cannot serve as a file name or is listed
// already (the dialog then stays open with the reason under the edit).
class TNewProduct final : public QDialog
{
    Q_OBJECT

public:
    TNewProduct(TProductDetails* details, QWidget* parent);
    ~TNewProduct() override;

private:
    void FormCreate();
    void AddBtnClick();
    void CancelBtnClick();
    // The reason a title was refused under the edit; empty hides it.
    void ShowRefusal(const QString& message);

    std::unique_ptr<Ui::TNewProduct> m_ui;
    TProductDetails* m_details;
};

} // namespace velmora
