/*
 * Runs one GET through Qt's network classes and reports a single result. The constructor checks
 * the address, starts the request and arms the timer; from then on the byte cap, the end of the
 * reply, the time-out or a cancel leads to stop, which drops the reply and passes the result to
 * finishLater. finished_ is set there at once, and the first ending wins because the other paths
 * test it. The callback itself runs later, from a zero timer.
 */
#include "platform/http_get.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace platform {

class HttpGet::Impl {
public:
    Impl(HttpGetRequest request, std::function<void(HttpGetResult)> done)
        : request_(std::move(request)), done_(std::move(done))
    {
        const QUrl url(QString::fromStdString(request_.url), QUrl::StrictMode);
        // Nothing is started for a bad address: finished() is true straight after construction,
        // and the callback still comes from the event loop.
        if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) {
            finishLater(Unexpected(HttpGetError{HttpGetFailure::InvalidAddress,
                "\"" + request_.url + "\" is not an http or https address"}));
            return;
        }
        QNetworkRequest networkRequest(url);
        networkRequest.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(request_.userAgent));
        // Always ask the service itself, never a cache.
        networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        reply_ = manager_.get(networkRequest);
        QObject::connect(reply_, &QNetworkReply::readyRead, &context_, [this] { readAvailable(); });
        QObject::connect(reply_, &QNetworkReply::finished, &context_, [this] { replyFinished(); });
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &context_, [this] { timedOut(); });
        // Not restarted when data arrives, so it limits the whole request.
        timer_.start(request_.timeout);
    }

    ~Impl()
    {
        timer_.stop();
        if (reply_) {
            // abort() emits finished, which must not reach an object being destroyed. The reply
            // itself goes with manager_, its parent.
            QObject::disconnect(reply_, nullptr, &context_, nullptr);
            reply_->abort();
        }
    }

    void cancel()
    {
        if (!finished_)
            stop(Unexpected(HttpGetError{HttpGetFailure::Cancelled, {}}));
    }

    bool finished() const { return finished_; }

private:
    void readAvailable()
    {
        // Only what still fits is read: with a cap of 1024 and 1000 bytes held, at most 24 more.
        const qint64 room = static_cast<qint64>(request_.maxBytes) - body_.size();
        if (room > 0)
            body_ += reply_->read(room);
        // The cap is reached: the rest of the answer is not wanted.
        if (static_cast<std::size_t>(body_.size()) >= request_.maxBytes && !finished_)
            stop(body_.toStdString());
    }

    void replyFinished()
    {
        if (finished_)
            return;
        if (reply_->error() != QNetworkReply::NoError) {
            stop(Unexpected(HttpGetError{HttpGetFailure::Failed, reply_->errorString().toStdString()}));
            return;
        }
        // Picks up bytes not read yet; reaching the cap here already ends the request, hence the
        // second test of finished_.
        readAvailable();
        if (!finished_)
            stop(body_.toStdString());
    }

    void timedOut()
    {
        if (!finished_) {
            stop(Unexpected(HttpGetError{HttpGetFailure::TimedOut,
                "no answer within " + std::to_string(request_.timeout.count()) + " ms"}));
        }
    }

    // Ends the request and hands the result on from the event loop.
    void stop(HttpGetResult result)
    {
        timer_.stop();
        if (reply_) {
            // Disconnected first, as abort() emits finished and would re-enter replyFinished.
            // deleteLater is used because this may run inside one of the reply's own signals.
            QObject::disconnect(reply_, nullptr, &context_, nullptr);
            reply_->abort();
            reply_->deleteLater();
            reply_ = nullptr;
        }
        finishLater(std::move(result));
    }

    void finishLater(HttpGetResult result)
    {
        finished_ = true;
        QTimer::singleShot(0, &context_, [this, result = std::move(result)]() mutable {
            // Moved to a local first, so the callback outlives this object if it destroys it; no
            // member is touched after the call.
            auto done = std::move(done_);
            done_ = nullptr;
            if (done)
                done(std::move(result));
        });
    }

    HttpGetRequest request_;
    std::function<void(HttpGetResult)> done_;
    // Owns the connections and the queued hand-over: they die with this object.
    QObject context_;
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    QTimer timer_;
    QByteArray body_;
    bool finished_ = false;
};

HttpGet::HttpGet(HttpGetRequest request, std::function<void(HttpGetResult)> done)
    : impl_(std::make_unique<Impl>(std::move(request), std::move(done)))
{
}

HttpGet::~HttpGet() = default;

void HttpGet::cancel()
{
    impl_->cancel();
}

bool HttpGet::finished() const
{
    return impl_->finished();
}

} // namespace platform
