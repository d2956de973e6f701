# Sourced by ./run and ./test: installs the Debian packages the build needs.
# As root it installs what is missing; otherwise it prints the one command
# that would, and stops.

QUENDREL_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-private-dev qt6-qpa-plugins libgl1-mesa-dev
  libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth xdg-utils python3
  librsvg2-bin desktop-file-utils appstream man-db
  shared-mime-info libglib2.0-bin libfile-mimeinfo-perl
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  poppler-utils qpdf tidy cups printer-driver-cups-pdf python3-markdown
)

quendrel_missing_packages() {
  local pkg missing=()
  for pkg in "${QUENDREL_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[@]}"
}

quendrel_install_packages() {
  local missing
  missing=$(quendrel_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing
}

quendrel_jobs() {
  nproc 2>/dev/null || echo 2
}
