# Sourced by the build scripts: lets a fresh clone in another folder reuse the compiler cache.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$repo_root"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
# Sanitizer builds differ only in flags that ccache already hashes; sloppiness lets the
# precompiled headers be cached too.
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# Depend mode hashes the whole command line: in preprocessor mode a precompiled header built
# with other -D flags (which GCC records and checks) could be served from the cache.
export CCACHE_DEPEND=true
