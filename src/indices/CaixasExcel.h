#pragma once
#include "ImportacaoIndices.h"

#include <QGroupBox>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quintara {
class Dataset;

// The box "Importar Indices do Excel" of the index windows: month and year that name the new table, the layout
// model, and the button that picks the workbook and imports it as a new table of monthly percentages.
class CaixaImportacaoExcel : public QGroupBox {
    Q_OBJECT
public:
    // `catalogo` is the window's table of the catalogue the import adds to (asked about a pending edit first and
    // refreshed afterwards).
    CaixaImportacaoExcel(const QString& titulo, const DestinoImportacao& destino, Dataset* catalogo,
                         QWidget* parent = nullptr);

    // The month (without a leading zero) and the year of a day; the window calls it at every activation.
    void ajustaMesAno(const QDate& dia);
    // SpeedButtonFileClick. The new table's code, or nullopt when nothing was imported.
    std::optional<int> importa();

Q_SIGNALS:
    void importado(int codigo);

private:
    DestinoImportacao m_destino;
    Dataset* m_catalogo;
    QLineEdit* m_mes;
    QLineEdit* m_ano;
    QLineEdit* m_arquivo;
    QPushButton* m_botao;
    QRadioButton* m_modelo1;
    QRadioButton* m_modelo2;
};

// The export box of the index window: a period and the button "Exportar para Excel", which writes the values of the
// current table in that period to a new workbook.
class CaixaExportacaoExcel : public QGroupBox {
    Q_OBJECT
public:
    // `tabelaAtual` gives the code of the current table (nullopt when there is none).
    CaixaExportacaoExcel(std::function<std::optional<int>()> tabelaAtual, QWidget* parent = nullptr);

    // btnExportExcelClick; true when a workbook was written.
    bool exporta();

private:
    std::function<std::optional<int>()> m_tabelaAtual;
    QLineEdit* m_inicial;
    QLineEdit* m_final;
};

} // namespace quintara
