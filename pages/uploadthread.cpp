/*
 * Runs one upload on its own thread: run() opens the workbook, feeds its cards to a CardUploader
 * on its stack and spins an event loop until that finishes. Stop() reaches the uploader through
 * m_uploader, which the mutex guards together with m_bStopAsked.
 */
#include "pages/uploadthread.h"

#include "carddav/carduploader.h"
#include "carddav/davsession.h"
#include "carddav/workbookcards.h"

#include <QEventLoop>

UploadThread::UploadThread(UploadJob job, QObject *parent) : QThread(parent), m_job(std::move(job)) {}

UploadThread::~UploadThread()
{
    Stop();
    wait();
}

void UploadThread::Stop()
{
    const QMutexLocker lock(&m_mutex);
    m_bStopAsked = true;
    if (m_uploader)
        QMetaObject::invokeMethod(m_uploader, &CardUploader::Stop, Qt::QueuedConnection);
}

void UploadThread::run()
{
    auto opened = Workbook::Open(m_job.strExcelPath, m_job.openOptions);
    if (!opened) {
        emit uploadEnded(UploadEnd{{}, 0, opened.Error().message});
        return;
    }
    WorkbookCards cards(std::move(opened).Value(), m_job.firstRecordRow, m_job.recordCount, m_job.mappings,
                        m_job.version);
    // Certificates are checked against the system's authorities only.
    DavSession session(m_job.account, {});
    CardUploader uploader(session, m_job.addressBook, [&cards]() { return cards.Next(); }, UploaderSettings{});
    // This object lives in its creator's thread, so an automatic connection would queue each
    // result there before re-emitting it.
    connect(&uploader, &CardUploader::CardDone, this, &UploadThread::cardDone, Qt::DirectConnection);
    QEventLoop loop;
    connect(&uploader, &CardUploader::Finished, &loop, &QEventLoop::quit);
    {
        const QMutexLocker lock(&m_mutex);
        m_uploader = &uploader;
        // A Stop() that came before the pointer was set had no uploader to tell and left only its
        // flag.
        if (m_bStopAsked)
            uploader.Stop();
    }
    uploader.Start();
    loop.exec();
    {
        // Cleared before the uploader leaves scope, so a late Stop() cannot post to a destroyed
        // object.
        const QMutexLocker lock(&m_mutex);
        m_uploader = nullptr;
    }
    emit uploadEnded(UploadEnd{uploader.Counts(), cards.Blank(), {}});
}
