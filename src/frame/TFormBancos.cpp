/*
 * Modal picker over table BANCO: the grid lists Identificacao and Nome, the table is opened at the
 * first show or activation, and a double-click on a row stores its code and name in the dialog and
 * in AppState and then accepts. escolhe runs the dialog and hands the choice back through optional
 * pointers.
 */
#include "TFormBancos.h"

#include "db/Dataset.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/TableOps.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace quintara {

TFormBancos::TFormBancos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormBancos"));
    setWindowTitle(QStringLiteral("FormBancos"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);

    m_banco = new Dataset(QStringLiteral("BANCO"), this);
    m_banco->setObjectName(QStringLiteral("TableBanco"));
    m_grade = new DbGrid(m_banco,
                         {{QStringLiteral("Identificacao"), QStringLiteral("Identificacao"), {}, 90},
                          {QStringLiteral("Nome"), QStringLiteral("Nome"), {}, 320}},
                         this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->horizontalHeader()->setStretchLastSection(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_grade);
    resize(447, 202);
    connect(m_grade, &QAbstractItemView::doubleClicked, this, &TFormBancos::DBGrid1DblClick);
}

TFormBancos::~TFormBancos() = default;

void TFormBancos::formActivate()
{
    // One attempt per use of the picker: a table that cannot be opened is reported once, not at every activation.
    if (m_banco->isOpen() || m_tentouAbrir)
        return;
    m_tentouAbrir = true;
    AbreTabela(*m_banco);
}

void TFormBancos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Both this and WindowActivate call formActivate; its guard makes the second call do nothing.
    formActivate();
}

bool TFormBancos::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        formActivate();
    return QDialog::event(e);
}

void TFormBancos::DBGrid1DblClick(const QModelIndex& index)
{
    // Ignores double-clicks off a row, on a closed table, or on a row beyond the dataset's record
    // count.
    if (!index.isValid() || !m_banco->isOpen() || index.row() >= m_banco->recordCount())
        return;
    // A value that is not a number becomes 0 through toInt.
    m_codigo = m_banco->valueAt(index.row(), QStringLiteral("Identificacao")).toInt();
    m_nome = m_banco->valueAt(index.row(), QStringLiteral("Nome")).toString();
    m_escolheu = true;
    AppState& s = AppState::instance();
    s.CodBancoEscolhido = m_codigo;
    s.NomeBancoEscolhido = m_nome;
    accept();
}

bool TFormBancos::escolhe(QWidget* parent, int* codigo, QString* nome)
{
    TFormBancos picker(parent);
    picker.exec();
    // Closing the dialog without a double-click leaves escolheu false, so the pointers are left
    // untouched.
    if (!picker.escolheu())
        return false;
    if (codigo)
        *codigo = picker.codigoEscolhido();
    if (nome)
        *nome = picker.nomeEscolhido();
    return true;
}

} // namespace quintara
