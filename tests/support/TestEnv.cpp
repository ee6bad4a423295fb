/*
 * Points process-wide state (program folder, terminated flag, DM) at one test's temporary folder.
 * The data module exists only after createDm, so exec and dm must come later.
 */
#include "TestEnv.h"

#include "base/AppPaths.h"
#include "base/InstallSettings.h"
#include "base/ui/Application.h"
#include "core/BancoInicial.h"

#include <QFileInfo>
#include <stdexcept>

void TestEnv::useMemoryTempDir()
{
    // An empty TMPDIR counts as not set.
    if (!qEnvironmentVariableIsEmpty("TMPDIR"))
        return;
    QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable())
        qputenv("TMPDIR", "/dev/shm");
}

TestEnv::TestEnv(bool withDatabase)
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    AppPaths::setProgramFolder(dir_.path());
    // a case before this one may have ended "the program"
    Application::resetTerminated();
    if (withDatabase) {
        InstallSettings::writeDatabasePassword(QString::fromLatin1(Senha));
        BancoInicial::criar(path(QStringLiteral("Cheques.her")), QString::fromLatin1(Senha));
    }
}

TestEnv::~TestEnv()
{
    // DM is cleared after the module is gone, so code run by its destruction still finds DM set.
    dm_.reset();
    DM = nullptr;
}

QString TestEnv::folder() const
{
    return AppPaths::programFolder();
}

QString TestEnv::path(const QString& name) const
{
    return AppPaths::file(name);
}

TDM& TestEnv::createDm()
{
    dm_ = std::make_unique<TDM>();
    // DM is set before DataModuleCreate so that code run from there can already use it.
    DM = dm_.get();
    dm_->DataModuleCreate();
    return *dm_;
}

void TestEnv::exec(const QString& sql)
{
    dm_->ADOConnection1.exec(sql);
}
