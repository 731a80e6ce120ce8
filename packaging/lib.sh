# Shared by the packaging scripts that run the installed program as a new user would.
# Source it after setting source_tree (the checkout's root).

# install_prefix BUILD PREFIX: `cmake --install` of BUILD into PREFIX; sets program to its mewtide.
install_prefix() {
  cmake --install "$1" --prefix "$2" >"$2.install.log" 2>&1 || {
    cat "$2.install.log"; echo "cmake --install failed" >&2; exit 1; }
  rm -f "$2.install.log"
  program=$2/bin/mewtide
}

# new_user_desktop DISPLAY PREFIX: a private desktop of DESKTOP_SIZE with a tray and a
# notification daemon, no settings at all (so the first start opens the welcome); PREFIX goes with it.
new_user_desktop() {
  source "$source_tree/bench/lib/desktop.sh"
  desktop_start "$1"
  cleanup_prefix=$2
  cleanup() { desktop_stop; rm -rf "$cleanup_prefix"; }
  trap cleanup EXIT
  rm -rf "$XDG_CONFIG_HOME/Whiskerly"
  trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    --SetPartialStrut true >/dev/null 2>&1 &
  DESKTOP_PIDS+=($!)
  dunst >"$DESKTOP_TMP/dunst.log" 2>&1 &
  DESKTOP_PIDS+=($!)
}
