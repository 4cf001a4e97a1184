/*
 * Streams a range of a file on disk to a URL with an HTTP PUT through libcurl, on a thread of its
 * own. StoragePut::put() wraps the request in a Job, submits it to the Worker and waits for
 * requestEnded, which the worker queues back once run() has filled in the result. Until then the
 * result belongs to the worker; the other side reaches a running job through its atomic flags and
 * counter. There is one slot for a waiting job and one m_job, so a second put() must wait until
 * the first has returned.
 */
#include "common/upload/storage_put.h"

#include <QFile>
#include <QLibrary>
#include <QMetaObject>

#include <qcoro/qcorosignal.h>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>

namespace {
using StorageClock = std::chrono::steady_clock;

// How long the worker sleeps at most between looks at a request: cancel and
// the time-out are noticed within this (a cancel also wakes it at once).
constexpr int kStoragePollMs = 20;
// More of a reply's body than this is not kept: storage answers a PUT with
// a few lines at most.
constexpr qsizetype kStorageReplyBodyCap = 1024 * 1024;

// libcurl, opened with the first upload rather than at start: it and the
// TLS, LDAP, SSH and IDN libraries under it weigh about 5 MB resident.
struct CurlApi {
    CURLcode (*global_init)(long);
    CURLM *(*multi_init)();
    CURL *(*easy_init)();
    CURLMcode (*multi_wakeup)(CURLM *);
    void (*easy_cleanup)(CURL *);
    CURLMcode (*multi_cleanup)(CURLM *);
    void (*easy_reset)(CURL *);
    CURLcode (*easy_setopt)(CURL *, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL *, CURLINFO, ...);
    curl_slist *(*slist_append)(curl_slist *, const char *);
    void (*slist_free_all)(curl_slist *);
    CURLMcode (*multi_add_handle)(CURLM *, CURL *);
    CURLMcode (*multi_remove_handle)(CURLM *, CURL *);
    CURLMcode (*multi_perform)(CURLM *, int *);
    CURLMsg *(*multi_info_read)(CURLM *, int *);
    CURLMcode (*multi_poll)(CURLM *, curl_waitfd[], unsigned int, int, int *);
    const char *(*easy_strerror)(CURLcode);
};

// The library's functions once it is loaded and set up; none when it cannot be.
const CurlApi *curlApi()
{
    // Runs once per process, and a failure is remembered too: after a null result later uploads do
    // not try to load the library again.
    static const CurlApi *api = []() -> const CurlApi * {
#ifdef Q_OS_WIN
        static QLibrary library(QStringLiteral("libcurl"));
#else
        static QLibrary library(QStringLiteral("curl"), 4);
#endif
        if (!library.load()) {
            qWarning("Uploads: libcurl cannot be loaded: %s", qPrintable(library.errorString()));
            return nullptr;
        }
        static CurlApi table;
        bool all = true;
        // One missing name leaves all false for good, so a table with a null entry is never handed
        // out.
        const auto bind = [&all](auto &slot, const char *name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library.resolve(name));
            all = all && slot;
        };
        bind(table.global_init, "curl_global_init");
        bind(table.multi_init, "curl_multi_init");
        bind(table.easy_init, "curl_easy_init");
        bind(table.multi_wakeup, "curl_multi_wakeup");
        bind(table.easy_cleanup, "curl_easy_cleanup");
        bind(table.multi_cleanup, "curl_multi_cleanup");
        bind(table.easy_reset, "curl_easy_reset");
        bind(table.easy_setopt, "curl_easy_setopt");
        bind(table.easy_getinfo, "curl_easy_getinfo");
        bind(table.slist_append, "curl_slist_append");
        bind(table.slist_free_all, "curl_slist_free_all");
        bind(table.multi_add_handle, "curl_multi_add_handle");
        bind(table.multi_remove_handle, "curl_multi_remove_handle");
        bind(table.multi_perform, "curl_multi_perform");
        bind(table.multi_info_read, "curl_multi_info_read");
        bind(table.multi_poll, "curl_multi_poll");
        bind(table.easy_strerror, "curl_easy_strerror");
        if (!all) {
            qWarning("Uploads: the loaded libcurl lacks functions the uploads use");
            return nullptr;
        }
        if (table.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return nullptr;
        return &table;
    }();
    return api;
}
} // namespace

// Shared by put(), the worker and any queued progress call, so it lives until the last of them
// lets go.
struct StoragePut::Job : std::enable_shared_from_this<StoragePut::Job> {
    Request request;
    Result result;
    StoragePut *owner = nullptr;
    std::atomic<bool> cancel{false};
    std::atomic<qint64> sent{0};
    // True while a progress call waits in the owner's event queue; it keeps a fast transfer from
    // flooding that queue.
    std::atomic<bool> progressQueued{false};

    // The worker's alone.
    QFile file;
    qint64 bodyRead = 0;
    curl_off_t lastUp = -1;
    curl_off_t lastDown = -1;
    StorageClock::time_point lastMoved;
    bool etagSeen = false;
    bool contentTypeSeen = false;

    bool stalled(StorageClock::time_point now) const
    {
        // Measures the time since bytes last moved in either direction. With 60000 ms, a slow
        // upload may run for hours, but 60 s without a byte end it.
        return now - lastMoved >= std::chrono::milliseconds(request.stallTimeoutMs);
    }
};

struct StoragePut::Worker {
    const CurlApi &curl;
    CURLM *multi = nullptr;
    CURL *easy = nullptr;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::shared_ptr<Job> next;
    bool quit = false;

    explicit Worker(const CurlApi &api) : curl(api)
    {
        multi = curl.multi_init();
        easy = curl.easy_init();
        thread = std::thread([this] { loop(); });
    }

    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex so that the worker cannot miss it between its check and its
            // sleep. An idle worker is woken by the condition, a busy one by the wakeup; the
            // handles are freed after the join because the thread uses them until then.
            quit = true;
        }
        wake.notify_one();
        curl.multi_wakeup(multi);
        thread.join();
        curl.easy_cleanup(easy);
        curl.multi_cleanup(multi);
    }

    void submit(std::shared_ptr<Job> job)
    {
        {
            std::lock_guard lock(mutex);
            next = std::move(job);
        }
        wake.notify_one();
    }

    void loop()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                // The condition is checked before sleeping, so a job submitted early is not
                // missed. Quit goes before a waiting job.
                wake.wait(lock, [this] { return quit || next; });
                if (quit)
                    return;
                job = std::move(next);
            }
            run(*job);
            StoragePut *owner = job->owner;
            // Queued to the owner's thread; dropped if the owner is gone by then.
            QMetaObject::invokeMethod(owner, [owner] { Q_EMIT owner->requestEnded(); }, Qt::QueuedConnection);
        }
    }

    bool stopping()
    {
        std::lock_guard lock(mutex);
        return quit;
    }

    // Feeds libcurl the next bytes, never past the range: with 3 bytes left and a 64 KiB buffer it
    // reads 3, and a further call returns 0, which ends the body.
    static size_t readBody(char *buffer, size_t size, size_t count, void *data)
    {
        auto *job = static_cast<Job *>(data);
        const qint64 left = job->request.length - job->bodyRead;
        if (left <= 0)
            return 0;
        const qint64 got = job->file.read(buffer, qMin<qint64>(left, qint64(size * count)));
        if (got <= 0)
            return CURL_READFUNC_ABORT; // the file shrank or went away under the upload
        job->bodyRead += got;
        return size_t(got);
    }

    // libcurl rewinds a body it must send again (a connection that closed
    // before the request went out).
    static int seekBody(void *data, curl_off_t offset, int origin)
    {
        auto *job = static_cast<Job *>(data);
        // The offset counts from the start of the body. For a part that begins at 5 MiB, a rewind
        // to 0 puts the file back at 5 MiB, and bodyRead must follow or the part would come up
        // short.
        if (origin != SEEK_SET || offset < 0 || offset > job->request.length
            || !job->file.seek(job->request.offset + offset))
            return CURL_SEEKFUNC_FAIL;
        job->bodyRead = offset;
        return CURL_SEEKFUNC_OK;
    }

    static size_t keepReplyBody(char *buffer, size_t size, size_t count, void *data)
    {
        auto *job = static_cast<Job *>(data);
        const qsizetype bytes = qsizetype(size * count);
        const qsizetype room = kStorageReplyBodyCap - job->result.body.size();
        if (room > 0)
            job->result.body.append(buffer, qMin(room, bytes));
        // Claims the dropped bytes as well; a smaller number would make libcurl fail the transfer.
        return size * count;
    }

    static size_t readHeader(char *buffer, size_t size, size_t count, void *data)
    {
        auto *job = static_cast<Job *>(data);
        const QByteArray line = QByteArray(buffer, qsizetype(size * count)).trimmed();
        if (line.startsWith("HTTP/")) {
            // A new reply (after an interim one): only the last one counts.
            job->result.etag.clear();
            job->result.contentType.clear();
            job->result.body.clear();
            job->etagSeen = false;
            job->contentTypeSeen = false;
            return size * count;
        }
        // Skips the blank line that ends the headers. From a line such as ETag: "abc" the value
        // keeps its quotes.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return size * count;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "etag" && !job->etagSeen) {
            job->etagSeen = true;
            job->result.etag = value;
        } else if (name == "content-type" && !job->contentTypeSeen) {
            job->contentTypeSeen = true;
            job->result.contentType = value;
        }
        return size * count;
    }

    // The transfer's abort callback, called by libcurl at every turn of the
    // loop: it tells the owner of the bytes sent and stops a cancelled or
    // stalled request.
    static int onProgress(void *data, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up)
    {
        auto *job = static_cast<Job *>(data);
        const StorageClock::time_point now = StorageClock::now();
        if (up != job->lastUp || down != job->lastDown) {
            job->lastMoved = now;
            if (up != job->lastUp) {
                job->sent.store(up);
                // The exchange queues a call only if none is waiting; that one reads the newest
                // total when it runs.
                if (!job->progressQueued.exchange(true)) {
                    StoragePut *owner = job->owner;
                    QMetaObject::invokeMethod(
                        owner,
                        [owner, job = job->shared_from_this()] {
                            // Cleared before the total is read. The other way round, a count
                            // stored between the two would find the flag set and might not be
                            // announced.
                            job->progressQueued.store(false);
                            Q_EMIT owner->progress(job->sent.load());
                        },
                        Qt::QueuedConnection);
                }
            }
            job->lastUp = up;
            job->lastDown = down;
        }
        // A non-zero return makes libcurl end the transfer; the reason is noted first, for run().
        if (job->cancel.load()) {
            job->result.cancelled = true;
            return 1;
        }
        if (job->stalled(now)) {
            job->result.timedOut = true;
            return 1;
        }
        return 0;
    }

    void run(Job &job)
    {
        Result &result = job.result;
        job.file.setFileName(job.request.path);
        // A range beyond the end of the file is refused before a connection is opened: 10 bytes
        // from offset 95 do not fit a file of 100.
        if (!job.file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || job.request.offset < 0
            || job.request.length < 0 || job.file.size() < job.request.offset + job.request.length
            || !job.file.seek(job.request.offset)) {
            result.unreadable = true;
            return;
        }

        // Drops the options of the last job but keeps open connections, so the next part can use
        // the same one.
        curl.easy_reset(easy);
        const QByteArray url = job.request.url.toEncoded();
        curl.easy_setopt(easy, CURLOPT_URL, url.constData());
        curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        // libcurl must not use signals in a program with several threads.
        curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl.easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl.easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(job.request.length));
        curl.easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, kBlockBytes);
        curl.easy_setopt(easy, CURLOPT_READFUNCTION, &Worker::readBody);
        curl.easy_setopt(easy, CURLOPT_READDATA, &job);
        curl.easy_setopt(easy, CURLOPT_SEEKFUNCTION, &Worker::seekBody);
        curl.easy_setopt(easy, CURLOPT_SEEKDATA, &job);
        curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::keepReplyBody);
        curl.easy_setopt(easy, CURLOPT_WRITEDATA, &job);
        curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::readHeader);
        curl.easy_setopt(easy, CURLOPT_HEADERDATA, &job);
        curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Worker::onProgress);
        curl.easy_setopt(easy, CURLOPT_XFERINFODATA, &job);
#ifdef Q_OS_WIN
        curl.easy_setopt(easy, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
        // The buffer is on the stack; the reset at the end detaches it from the handle before it
        // goes.
        char error[CURL_ERROR_SIZE] = {};
        curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, error);

        curl_slist *headers = nullptr;
        for (const auto &[name, value] : job.request.headers)
            headers = curl.slist_append(headers, (name + ": " + value).constData());
        // Neither is asked for: the body goes at once, and any reply type is read.
        headers = curl.slist_append(headers, "Expect:");
        // A name with nothing after the colon removes a header that libcurl would add by itself.
        headers = curl.slist_append(headers, "Accept:");
        curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

        job.lastMoved = StorageClock::now();
        CURLcode code = CURLE_OK;
        bool ended = false;
        if (curl.multi_add_handle(multi, easy) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            ended = true;
        }
        // A stop takes two turns. The first goes back through libcurl so that the callback can end
        // the transfer and note why; if the transfer is still there at the next check, the loop
        // leaves by itself.
        bool abortAsked = false;
        while (!ended) {
            int running = 0;
            curl.multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg *message = curl.multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                    code = message->data.result;
                    ended = true;
                }
            }
            if (ended)
                break;
            const bool stop = job.cancel.load() || job.stalled(StorageClock::now()) || stopping();
            if (stop && abortAsked) {
                // The abort callback had its turn (libcurl calls it in every
                // state but a few, such as connecting): stop here.
                if (job.cancel.load() || stopping())
                    result.cancelled = true;
                else
                    result.timedOut = true;
                code = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            if (stop) {
                abortAsked = true;
                // The callback looks at the job, not at quit, so a shutdown is turned into a
                // cancel.
                if (stopping())
                    job.cancel.store(true);
                continue; // once more through libcurl, whose callback stops it
            }
            curl.multi_poll(multi, nullptr, 0, kStoragePollMs, nullptr);
        }
        if (code != CURLE_FAILED_INIT) {
            long status = 0;
            curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            result.status = int(status);
        }
        // The header list must outlive the transfer, so the handle leaves first.
        curl.multi_remove_handle(multi, easy);
        curl.slist_free_all(headers);
        job.file.close();
        if (result.timedOut)
            result.cancelled = false;
        // Means that the transfer ran to its end, not that storage agreed: a 403 completes too,
        // with its status to tell.
        result.completed = code == CURLE_OK;
        if (code != CURLE_OK)
            result.error = QString::fromUtf8(error[0] ? error : curl.easy_strerror(code));
        // Nothing of this job may be reached through the handle any more.
        curl.easy_reset(easy);
    }
};

StoragePut::StoragePut(QObject *parent) : QObject(parent) {}

StoragePut::~StoragePut()
{
    // The cancel makes a running transfer end soon, since resetting the worker waits for its
    // thread; after that the worker no longer uses this object.
    cancel();
    m_worker.reset();
}

// Does nothing without a running job. m_job has no lock, so call this on the object's own thread;
// m_worker exists whenever m_job does, as put() makes it first.
void StoragePut::cancel()
{
    if (m_job) {
        m_job->cancel.store(true);
        m_worker->curl.multi_wakeup(m_worker->multi);
    }
}

QCoro::Task<StoragePut::Result> StoragePut::put(Request request)
{
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->owner = this;
    if (!m_worker) {
        const CurlApi *api = curlApi();
        if (!api) {
            job->result.error = QStringLiteral("libcurl cannot be loaded");
            co_return job->result;
        }
        m_worker = std::make_unique<Worker>(*api);
    }
    // Set before the submit, so that cancel() can reach the job from its start.
    m_job = job;
    m_worker->submit(job);
    // The signal is queued to this thread's event loop, so it cannot fire between the submit and
    // this wait, however short the job.
    co_await qCoro(this, &StoragePut::requestEnded);
    m_job.reset();
    co_return job->result;
}
