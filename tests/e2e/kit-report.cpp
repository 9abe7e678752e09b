// kit-report SOCKET: prints what the program under test reports of its
// windows and menus (WHORLEX_KIT_REPORT, see platform/qt/KitReport.h).
// Exits with status 1 when nobody answers there.
#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: kit-report SOCKET\n");
		return 2;
	}
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	if (std::strlen(argv[1]) >= sizeof address.sun_path) {
		std::fprintf(stderr, "kit-report: socket path too long: %s\n", argv[1]);
		return 2;
	}
	std::strcpy(address.sun_path, argv[1]);
	const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
		return 1;
	char buffer[4096];
	ssize_t got;
	while ((got = read(fd, buffer, sizeof buffer)) > 0)
		std::fwrite(buffer, 1, size_t(got), stdout);
	close(fd);
	return got == 0 ? 0 : 1;
}
