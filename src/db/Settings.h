#pragma once
#include "core/DadosUsuario.h"
#include <QString>
#include <QVariant>
#include <functional>

namespace quintara {

// The settings file "QUINTARA.INI": section "Ultimo" keeps the last case used per module; the other sections
// keep the user's identification and the program's addresses. It lives in the user's configuration folder
// (QUINTARA_CONFIG names another folder; tests set one).
namespace Settings {
QString filePath();
void setFolder(const QString& folder);

// Keys of section "Ultimo".
inline const char* const Processo = "Processo";
inline const char* const ProcessoCJF = "ProcessoCJF";
inline const char* const ProcessoCONDO = "ProcessoCONDO";
inline const char* const ProcessoFGTS = "ProcessoFGTS";
inline const char* const ProcessoLEASING = "ProcessoLEASING";
inline const char* const Processofin = "Processofin";
inline const char* const Processopoup = "Processopoup";

// The writers answer whether the file was written; when it was not, the reporter (set by the program) is told
// in Portuguese what was not kept.
QString ultimo(const QString& key);                       // empty when missing
bool setUltimo(const QString& key, const QString& identificacao);

DadosUsuario dadosUsuario();
bool setDadosUsuario(const DadosUsuario& d);

// Any other value: "Secao/Chave".
QVariant value(const QString& key, const QVariant& defaultValue = {});
bool setValue(const QString& key, const QVariant& value);

void setErrorReporter(std::function<void(const QString&)> reporter);
} // namespace Settings

} // namespace quintara
