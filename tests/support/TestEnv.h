#pragma once
// A program folder of its own for one test: a temporary folder with a first
// database made by the installer's routine, and a data module on it.

#include "ScriptedDialogs.h"
#include "ScriptedReportOutput.h"
#include "core/UnDm.h"

#include <QTemporaryDir>
#include <memory>

class TestEnv {
public:
    // withDatabase: make "Cheques.her" (base tables) and the installation settings
    explicit TestEnv(bool withDatabase = true);
    ~TestEnv();

    QString folder() const;              // with a trailing separator
    QString path(const QString& name) const;
    // Creates the data module (DataModuleCreate) into DM.
    TDM& createDm();
    TDM& dm() { return *dm_; }
    // Runs SQL on the data module's connection.
    void exec(const QString& sql);

    ScriptedDialogs dialogs;
    ScriptedReportOutput reports;   // reports print to PDF files here

    static constexpr const char* Senha = "senha-de-teste";

    // Temporary folders on a memory file system when there is one (/dev/shm);
    // call first thing in a test program's main. TMPDIR set by hand wins.
    static void useMemoryTempDir();

private:
    QTemporaryDir dir_;
    std::unique_ptr<TDM> dm_;
};
