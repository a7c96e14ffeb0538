/*
 * Implements the report model: font presets, band elements with boxes in millimetres, table cell
 * text, and a Relatorio whose body is an ordered list of text bodies and tables. Lookups by name
 * ignore case and search the four bands before the body; an empty name never matches.
 * GeradorEmParalelo wraps a line generator so it runs on its own thread while the caller consumes
 * its lines in blocks.
 */
#include "Relatorio.h"
#include "NumeroRelatorio.h"

#include <QDate>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace quintara {

// ---- Fontes ----

namespace Fontes {

namespace {
QFont fonte(const QString& familia, double pontos, bool negrito, QFont::StyleHint dica)
{
    QFont f(familia);
    f.setStyleHint(dica, QFont::PreferMatch);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    // Kerning would move the glyphs of a fixed-width line off their columns.
    f.setKerning(false);
    if (dica == QFont::Monospace || dica == QFont::TypeWriter)
        f.setFixedPitch(true);
    return f;
}
} // namespace

QFont courierNew(double pontos) { return fonte(QStringLiteral("Courier New"), pontos, false, QFont::TypeWriter); }
QFont arial(double pontos, bool negrito) { return fonte(QStringLiteral("Arial"), pontos, negrito, QFont::SansSerif); }
QFont verdana(double pontos, bool negrito)
{
    return fonte(QStringLiteral("Verdana"), pontos, negrito, QFont::SansSerif);
}
QFont timesNewRoman(double pontos, bool negrito)
{
    return fonte(QStringLiteral("Times New Roman"), pontos, negrito, QFont::Serif);
}
QFont extrato() { return courierNew(8); }
// Points are 1/72 inch and pixels are taken at 96 per inch: 12 px gives 9 pt.
double pixelsParaPontos(double pixels) { return pixels * 72.0 / 96.0; }

} // namespace Fontes

// ---- Banda ----

Elemento& Banda::texto(const QString& nome, const QRectF& caixaMm, const QString& texto, const QFont& fonte,
                       Qt::Alignment alinhamento)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Texto;
    e.nome = nome;
    e.caixa = caixaMm;
    e.texto = texto;
    e.fonte = fonte;
    e.alinhamento = alinhamento;
    elementos.append(e);
    // The reference points into the QList and is only good until the band's list changes again.
    return elementos.last();
}

Elemento& Banda::campo(Campo campo, const QRectF& caixaMm, const QString& prefixo, const QFont& fonte,
                       Qt::Alignment alinhamento)
{
    // A field is an unnamed text element whose text is the prefix, so elemento() never finds it.
    Elemento& e = texto(QString(), caixaMm, prefixo, fonte, alinhamento);
    e.campo = campo;
    return e;
}

Elemento& Banda::linha(double yMm, double x1Mm, double x2Mm, double espessuraMm)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Linha;
    // Width 0 would make a vertical rule; a negative right end means "to the right edge", kept as width -1.
    e.caixa = QRectF(x1Mm, yMm, x2Mm < 0 ? -1 : x2Mm - x1Mm, 0);
    e.espessura = espessuraMm;
    elementos.append(e);
    return elementos.last();
}

Elemento& Banda::retangulo(const QRectF& caixaMm, const QColor& preenchimento, double espessuraMm)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Retangulo;
    e.caixa = caixaMm;
    e.preenchimento = preenchimento;
    e.espessura = espessuraMm;
    elementos.append(e);
    return elementos.last();
}

Elemento& Banda::imagem(const QRectF& caixaMm, const QImage& imagem)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Imagem;
    e.caixa = caixaMm;
    e.imagem = imagem;
    elementos.append(e);
    return elementos.last();
}

// ---- Tabela ----

QString Tabela::textoCelula(int coluna, const QVariant& valor) const
{
    // An out-of-range column has no format, so the value's own text is used.
    if (coluna < 0 || coluna >= colunas.size())
        return valor.toString();
    const Coluna& c = colunas.at(coluna);
    // A column formatter wins over everything and also receives invalid or null values.
    if (c.formato)
        return c.formato(valor);
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case QMetaType::QString:
        return valor.toString();
    default:
        break;
    }
    // casas < 0 leaves the column unformatted; with 2 decimals, 1234.5 becomes 123450 and then
    // "1.234,50". A value escalado rejects falls back to toString.
    if (c.casas >= 0) {
        if (auto n = numero::escalado(valor, c.casas))
            return numero::formata(*n, c.casas, true);
    }
    return valor.toString();
}

// ---- GeradorEmParalelo ----

std::function<void(const std::function<void(const QString&)>&)>
GeradorEmParalelo(std::function<void(const std::function<void(const QString&)>&)> gerador)
{
    // The producer thread fills blocks of 1024 lines and stops while 8 blocks wait, so memory
    // stays bounded. Every local is captured by reference, so each exit path joins the thread
    // through encerra before they go out of scope.
    return [gerador = std::move(gerador)](const std::function<void(const QString&)>& linha) {
        constexpr qsizetype kLinhasPorBloco = 1024;
        constexpr size_t kBlocosEmEspera = 8;
        std::mutex m;
        std::condition_variable cv;
        std::deque<QStringList> blocos;
        bool fim = false, parar = false;
        std::exception_ptr erro;

        std::thread produtor([&] {
            QStringList bloco;
            auto entrega = [&] {
                std::unique_lock<std::mutex> l(m);
                // Once parar is set, blocks are dropped instead of queued, so the generator runs
                // to its end without blocking.
                cv.wait(l, [&] { return blocos.size() < kBlocosEmEspera || parar; });
                if (!parar)
                    blocos.push_back(std::move(bloco));
                cv.notify_all();
                // Resets the moved-from list so the next lines start a fresh block.
                bloco = QStringList();
            };
            try {
                gerador([&](const QString& s) {
                    bloco.append(s);
                    if (bloco.size() >= kLinhasPorBloco)
                        entrega();
                });
                if (!bloco.isEmpty())
                    entrega();
            } catch (...) {
                // The generator's exception is kept and rethrown on the calling thread after the
                // join.
                erro = std::current_exception();
            }
            std::lock_guard<std::mutex> l(m);
            fim = true;
            cv.notify_all();
        });

        auto encerra = [&] {
            {
                std::lock_guard<std::mutex> l(m);
                parar = true;
                cv.notify_all();
            }
            produtor.join();
        };
        try {
            for (;;) {
                QStringList bloco;
                {
                    std::unique_lock<std::mutex> l(m);
                    cv.wait(l, [&] { return !blocos.empty() || fim; });
                    // The queue is drained before fim ends the loop, so the last partial block is
                    // still delivered.
                    if (blocos.empty())
                        break;
                    bloco = std::move(blocos.front());
                    blocos.pop_front();
                    // Wakes the producer if it waits for room.
                    cv.notify_all();
                }
                for (const QString& s : bloco)
                    linha(s);
            }
        } catch (...) {
            // If linha throws, parar makes the producer discard its remaining blocks; the thread
            // is still joined before the exception goes on.
            encerra();
            throw;
        }
        encerra();
        // A generator failure surfaces only after every line produced before it has been passed to
        // linha.
        if (erro)
            std::rethrow_exception(erro);
    };
}

// ---- Relatorio ----

CorpoTexto& Relatorio::adicionaTexto(const QString& nome, const QFont& fonte)
{
    CorpoTexto t;
    t.nome = nome;
    t.fonte = fonte;
    corpo.emplace_back(std::move(t));
    return std::get<CorpoTexto>(corpo.back());
}

Tabela& Relatorio::adicionaTabela(const QString& nome)
{
    Tabela t;
    t.nome = nome;
    corpo.emplace_back(std::move(t));
    return std::get<Tabela>(corpo.back());
}

namespace {
bool mesmoNome(const QString& a, const QString& b)
{
    // Case is ignored ("Total" finds "TOTAL"); an empty name never matches, so unnamed elements
    // and sections cannot be reached by name.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

CorpoTexto* Relatorio::corpoTexto(const QString& nome)
{
    // When names repeat, the first section in body order wins.
    for (Secao& s : corpo)
        if (auto* t = std::get_if<CorpoTexto>(&s); t && mesmoNome(t->nome, nome))
            return t;
    return nullptr;
}

Tabela* Relatorio::tabela(const QString& nome)
{
    for (Secao& s : corpo)
        if (auto* t = std::get_if<Tabela>(&s); t && mesmoNome(t->nome, nome))
            return t;
    return nullptr;
}

Elemento* Relatorio::elemento(const QString& nome)
{
    // Reuses the const search; the const_cast only reaches elements of a non-const Relatorio.
    return const_cast<Elemento*>(static_cast<const Relatorio*>(this)->elemento(nome));
}

const Elemento* Relatorio::elemento(const QString& nome) const
{
    // Bands are searched in this order, so a band element shadows a body text of the same name in
    // preenche, acrescentaLinha and texto.
    for (const Banda* b : {&titulo, &cabecalho, &resumo, &rodape})
        for (const Elemento& e : b->elementos)
            if (mesmoNome(e.nome, nome))
                return &e;
    return nullptr;
}

bool Relatorio::preenche(const QString& nome, const QString& texto)
{
    if (Elemento* e = elemento(nome)) {
        e->texto = texto;
        return true;
    }
    if (CorpoTexto* t = corpoTexto(nome)) {
        // Dropping the generator makes the given text the whole body; "a\r\nb" gives the lines "a"
        // and "b", and an empty text gives no lines rather than one empty line.
        t->gerador = nullptr;
        t->linhas = texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
        for (QString& l : t->linhas)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
        return true;
    }
    return false;
}

bool Relatorio::acrescentaLinha(const QString& nome, const QString& linha)
{
    if (Elemento* e = elemento(nome)) {
        // An element holds its lines joined by '\n', with no break before the first.
        e->texto = e->texto.isEmpty() ? linha : e->texto + QLatin1Char('\n') + linha;
        return true;
    }
    if (CorpoTexto* t = corpoTexto(nome)) {
        // With a generator set, these lines come after the generated ones, as texto joins them.
        t->linhas.append(linha);
        return true;
    }
    return false;
}

QString Relatorio::texto(const QString& nome) const
{
    if (const Elemento* e = elemento(nome))
        return e->texto;
    for (const Secao& s : corpo)
        if (auto* t = std::get_if<CorpoTexto>(&s); t && mesmoNome(t->nome, nome)) {
            if (!t->gerador)
                return t->linhas.join(QLatin1Char('\n'));
            QStringList todas;
            // Runs the whole generator on this thread just to collect its lines.
            t->gerador([&todas](const QString& l) { todas << l; });
            return (todas + t->linhas).join(QLatin1Char('\n'));
        }
    // An unknown name gives the same empty string as an empty text.
    return QString();
}

QString Relatorio::numeroPagina(int pagina) const
{
    // The digit count is the number of '0' in formatoPagina: "000" and page 7 give "007"; with no
    // zeros there is still one digit, and a longer number is never cut ("000" and 1234 give
    // "1234").
    const int digitos = int(formatoPagina.count(QLatin1Char('0')));
    return QStringLiteral("%1").arg(pagina, qMax(1, digitos), 10, QLatin1Char('0'));
}

} // namespace quintara
