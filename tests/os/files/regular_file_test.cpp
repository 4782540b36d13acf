// Only regular files are read as text: a FIFO without a writer, a device, a
// socket and a folder are refused at once, never waited on or read.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <thread>
#include <vector>

#include "os/files/file_io.h"
#include "os/files/regular_file.h"
#include "support/file_fixture.h"

using tabulo::os::NotRegularFileError;
using tabulo::os::openRegularFile;
using tabulo::testing::ScratchFolder;

TEST(RegularFile, OtherKindsAreRefusedWithoutBlocking) {
    ScratchFolder dir;
    ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path("folder"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.path("sock");
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct {
        std::string path;
        const char* kind;
    } cases[] = {
        {dir.path("fifo"), "名前付きパイプ"}, {"/dev/zero", "デバイス"},
        {dir.path("folder"), "フォルダ"},      {socketPath, "ソケット"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(tabulo::testing::finishesWithin(std::chrono::seconds(10), [&] {
            try {
                ::close(openRegularFile(c.path));
            } catch (const NotRegularFileError& error) {
                return std::string(error.what()) ==
                       c.path + ": 通常のファイルではありません（" + c.kind + "）";
            } catch (...) {
            }
            return false;
        })) << c.path;
    }
    ::close(sock);
}

// The copy a backup makes: every byte (a zero byte, a length that is no
// multiple of any block) into a file of the same folder (the kernel's copy),
// of another file system and a pipe (the buffer's), and a full device named
// with its reason.
TEST(RegularFile, ARegularFileIsCopiedWholeAndAFailedWriteNamesTheReason) {
    ScratchFolder dir;
    std::string bytes(3'000'017, 'x');
    bytes[12345] = '\0';
    bytes.back() = 'z';
    const std::string source = dir.write("a.bin", bytes);
    const auto copyTo = [&](int to) {
        const tabulo::os::detail::Fd from(openRegularFile(source));
        EXPECT_EQ(::fcntl(from.get(), F_GETFL) & O_NONBLOCK, 0);  // blocking again for the reader
        tabulo::os::detail::copyAll(from.get(), to, "copy");
    };
    std::vector<std::string> targets = {dir.path("b.bin")};
    if (std::filesystem::is_directory("/dev/shm")) targets.push_back("/dev/shm/tabulo-copy-" + std::to_string(::getpid()));
    for (const std::string& target : targets) {
        {
            const tabulo::os::detail::Fd to(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
            ASSERT_GE(to.get(), 0) << target;
            copyTo(to.get());
        }
        EXPECT_EQ(ScratchFolder::read(target), bytes) << target;
    }
    std::filesystem::remove(targets.back());

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    std::string received;
    std::thread reader([&] {
        char block[4096];
        for (ssize_t got; (got = ::read(pipe[0], block, sizeof block)) > 0;) received.append(block, static_cast<std::size_t>(got));
    });
    copyTo(pipe[1]);
    ::close(pipe[1]);
    reader.join();
    ::close(pipe[0]);
    EXPECT_EQ(received, bytes);

    const tabulo::os::detail::Fd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (full.get() >= 0) {
        try {
            copyTo(full.get());
            ADD_FAILURE() << "a copy onto a full device succeeded";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), std::string("copy: ") + std::strerror(ENOSPC));
        }
    }
    try {
        openRegularFile(dir.path("missing"));
        ADD_FAILURE() << "a missing file opened";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), dir.path("missing") + ": " + std::strerror(ENOENT));
    }
}
