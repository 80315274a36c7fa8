// The credential field names a connector form can ask for.
import type { ConnectorCredentials } from '../../../lib/connectors';

export type CredentialFieldName = 'email' | 'password' | 'token' | 'path' | 'clientId' | 'clientSecret';

export type Credentials = Pick<ConnectorCredentials, CredentialFieldName>;
