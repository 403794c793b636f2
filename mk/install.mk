# Installing, uninstalling and the Debian package, from the build folder of
# `make build` (the rules themselves: cmake/install.cmake).
#   make install [PREFIX=/usr/local] [DESTDIR=/tmp/stage]
#                    the program, its manual page, the bash completion, the
#                    documents and the demo, under PREFIX (/usr/local unless
#                    given), all of it under DESTDIR when one is given
#   make uninstall [DESTDIR=...]
#                    removes what the last install listed in
#                    $(BUILD)/install_manifest.txt
#   make package     $(BUILD)/vurnzem_VERSION_ARCH.deb, for dpkg -i or apt
.PHONY: install uninstall package

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST="$(abspath $(BUILD))/install_manifest.txt" -P $(BUILD)/cmake_uninstall.cmake

package: build
	cmake --build $(BUILD) --target package
	@ls -1 $(BUILD)/*.deb
