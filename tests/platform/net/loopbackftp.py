"""A throw-away FTP server for the tests: loopback only, one user, one folder.

Usage: loopbackftp.py ROOT USER PASSWORD PORTFILE [CERTFILE KEYFILE]
Binds a free port on 127.0.0.1, writes it to PORTFILE once listening, and serves until killed.
With a certificate the server offers AUTH TLS (explicit FTPS) and protects the data connections.
"""
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.servers import FTPServer


def main():
    logging.basicConfig(level=logging.WARNING, format="ftp server: %(message)s")
    root, user, password, portfile = sys.argv[1:5]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    if len(sys.argv) > 6:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler as Handler

        class DataHandler(TLS_DTPHandler):
            # A client may start the data connection's handshake before it sends the transfer command;
            # the stock handler takes that early data for a hang-up and drops the connection.
            def readable(self):
                if self._ssl_requested and not self._ssl_established:
                    return True
                return super().readable()

        Handler.dtp_handler = DataHandler
        Handler.certfile = sys.argv[5]
        Handler.keyfile = sys.argv[6]
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    else:
        from pyftpdlib.handlers import FTPHandler as Handler
    Handler.authorizer = authorizer
    Handler.banner = "loopback test server"
    Handler.auth_failed_timeout = 0.1
    Handler.permit_foreign_addresses = False
    server = FTPServer(("127.0.0.1", 0), Handler)
    port = server.socket.getsockname()[1]
    tmp = portfile + ".part"
    with open(tmp, "w") as f:
        f.write(str(port))
    os.rename(tmp, portfile)
    server.serve_forever()


if __name__ == "__main__":
    main()
