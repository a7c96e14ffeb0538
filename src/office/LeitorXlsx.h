#pragma once
// Reads the cells of an .xlsx workbook (a zip of XML parts) without any spreadsheet program. Each cell comes with
// its kind and with the text a spreadsheet shows for it in the program's formats: a date cell "dd/mm/yyyy", a
// number with "," for decimals and no grouping, a text as it is. Rows and columns count from 1, as the
// workbook's own addresses do.

#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quintara {

class LeitorXlsx {
public:
    struct Celula {
        enum class Tipo { Vazia, Texto, Numero, Data, Logico, Erro };
        Tipo tipo = Tipo::Vazia;
        QString valor;     // Texto and Erro: the text; Logico: "VERDADEIRO"/"FALSO"
        double numero = 0; // Numero, and Data's day number
        QDate data;        // Data

        // The text shown for the cell: "dd/mm/yyyy" for a date, "1234,56" for a number.
        QString texto() const;
        bool vazia() const { return tipo == Tipo::Vazia; }
    };

    struct Folha {
        QString nome;
        QMap<int, QMap<int, Celula>> celulas;   // only cells that hold something
        // The last row holding a cell (0 for an empty sheet).
        int ultimaLinha() const { return celulas.isEmpty() ? 0 : celulas.lastKey(); }
        const Celula& celula(int linha, int coluna) const;
    };

    // Opens a workbook. False, with the reason in Portuguese in *erro, when it is not a readable .xlsx file.
    bool abre(const QString& arquivo, QString* erro = nullptr);

    QStringList folhas() const { return m_nomes; }
    // Reads the sheet at this position (1 = the first). False when there is none or it cannot be read.
    bool leFolha(int posicao, Folha* folha, QString* erro = nullptr) const;

    // Excel's day number to a date (1900 system keeps Excel's fictitious 29/02/1900, which has no date).
    static QDate dataDoNumero(double dia, bool sistema1904 = false);

private:
    QString m_arquivo;
    QStringList m_nomes;
    QStringList m_partes;          // the sheets' parts inside the zip, in workbook order
    QStringList m_textos;          // shared strings
    QHash<int, bool> m_estiloData; // cell style index → shows a date
    bool m_1904 = false;
};

} // namespace quintara
