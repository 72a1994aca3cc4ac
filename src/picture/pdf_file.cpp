#include "picture/pdf_file.h"

#include "types/quoted.h"

#include <QIODevice>
#include <QPdfWriter>

#include <exception>
#include <stdexcept>
#include <string>

namespace picture {

namespace {

namespace fs = std::filesystem;

std::string quotedPath(const fs::path& path)
{
    return types::quoted(path.string());
}

// A device that hands the bytes written to it on to a sink, in pieces of
// kPiece bytes at least (the PDF engine writes many small ones). No
// exception may pass through Qt's PDF engine: the first failure is kept,
// every later write refused, and the failure thrown again by finish().
class SinkDevice : public QIODevice {
public:
    explicit SinkDevice(platform::FileSink& sink) : sink_(sink)
    {
        pending_.reserve(kPiece);
        open(QIODevice::WriteOnly);
    }

    bool isSequential() const override { return true; }

    // Hands on what is pending; throws the first failure.
    void finish()
    {
        handOn();
        if (failure_)
            std::rethrow_exception(failure_);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override
    {
        if (failure_)
            return -1;
        pending_.append(data, static_cast<std::size_t>(size));
        if (pending_.size() >= kPiece)
            handOn();
        return failure_ ? -1 : size;
    }

private:
    static constexpr std::size_t kPiece = 64 * 1024;

    void handOn()
    {
        if (failure_ || pending_.empty())
            return;
        try {
            sink_.write(pending_);
        } catch (...) {
            failure_ = std::current_exception();
        }
        pending_.clear();
    }

    platform::FileSink& sink_;
    std::string pending_;
    std::exception_ptr failure_;
};

}  // namespace

void writeDocumentFile(const fs::path& path, const std::function<void(platform::FileSink&)>& produce,
    platform::ReadOnlyFolder whenReadOnly)
{
    try {
        platform::writeFileAtomically(path, produce, whenReadOnly);
    } catch (const platform::FileWriteError& error) {
        const fs::path fullPath = fs::absolute(path).lexically_normal();
        switch (error.stage()) {
        case platform::FileWriteError::Stage::Create:
            throw std::runtime_error("Cannot create file " + quotedPath(fullPath) + ". " + error.code().message());
        case platform::FileWriteError::Stage::Folder:
            throw std::runtime_error("Cannot create file " + quotedPath(fullPath) + ". The folder "
                + quotedPath(fullPath.parent_path()) + " is not writable");
        case platform::FileWriteError::Stage::Write:
            break;
        }
        throw std::runtime_error("Cannot write file " + quotedPath(fullPath) + ". " + error.code().message());
    }
}

void writePdfFile(
    const fs::path& path, const std::function<void(QPdfWriter&)>& paint, platform::ReadOnlyFolder whenReadOnly)
{
    writeDocumentFile(
        path,
        [&](platform::FileSink& sink) {
            SinkDevice device(sink);
            {
                QPdfWriter writer(&device);
                paint(writer);
            }  // the document is whole once its writer is gone
            device.finish();
        },
        whenReadOnly);
}

}  // namespace picture
