# Installs the Debian packages the build, the tests and the demo need, only those missing,
# so that a second run does not touch apt at all. `file` is what cpack's .deb settings run on
# the executable; appstreamcli checks the metainfo; ICU reads the servers' texts;
# openbox and xprop (x11-utils) are the window manager the stacking tests run under.
QF_PACKAGES=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev
	libbenchmark-dev qt6-base-dev fonts-dejavu-core fonts-vlgothic xvfb xauth clang
	libclang-rt-14-dev file appstream libicu-dev at-spi2-core dbus-daemon
	openbox x11-utils)

qf_install_packages() {
	local missing=() pkg
	for pkg in "${QF_PACKAGES[@]}"; do
		dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
			|| missing+=("$pkg")
	done
	[ ${#missing[@]} -eq 0 ] && return 0
	echo "Installing: ${missing[*]}"
	local sudo=""
	[ "$(id -u)" -ne 0 ] && sudo="sudo"
	$sudo apt-get update -qq
	DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
		"${missing[@]}"
}
