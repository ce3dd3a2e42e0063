# Installs the Debian packages the build needs, when any is missing.
jt_install_deps() {
  local pkgs="cmake g++ ninja-build zlib1g-dev liblzma-dev libgtest-dev libbenchmark-dev pkg-config"
  local missing=""
  for p in $pkgs; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
  done
  if [ -n "$missing" ]; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "installing:$missing" >&2
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
  fi
}
