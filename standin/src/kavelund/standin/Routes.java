package kavelund.standin;

/** The built-in interface: every route group registered on one table. */
final class Routes {
    private Routes() {}

    static Router build(State state) {
        Router r = new Router();
        CoreRoutes.register(r, state);
        Connectors.register(r, state);
        IngestRoutes.register(r, state);
        AgentRoutes.register(r, state);
        StreamRoutes.register(r, state);
        MediaRoutes.register(r, state);
        SettingsRoutes.register(r, state);
        return r;
    }
}
