package kavelund.standin;

/** The built-in interface: every route group registered on one table. */
final class Routes {
    private Routes() {}

    static Router build(State state) {
        Router r = new Router();
        CoreRoutes.register(r, state);
        Connectors.register(r, state);
        return r;
    }
}
